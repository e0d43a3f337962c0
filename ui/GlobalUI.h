#pragma once
// A full-screen image for fades to black and back.
#include "platform/scene/Component.h"
#include "platform/scene/Registry.h"
#include "platform/ui/Image.h"

namespace Code {

class GlobalUI : public platform::Component {
public:
    platform::Ref<platform::Image> darkBg;  // covers the screen

    // After `delay` seconds, fade darkBg's alpha from where it is then to 1 / to 0 over `duration`.
    void Blackout(float duration, float delay);
    void Whiteout(float duration, float delay);

    static void Reflect(platform::TypeBuilder<GlobalUI>& t);

private:
    void FadeBackground(float alpha, float duration, float delay);
};

}  // namespace Code
