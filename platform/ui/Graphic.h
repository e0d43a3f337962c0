#pragma once
// Something the UI draws: a colour with alpha, and whether it catches pointers. An active
// raycast target catches pointers whatever its alpha (an invisible blocker is a valid use); mark
// decorative overlays raycastTarget = false.
#include <vector>

#include "platform/core/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Registry.h"

namespace platform {

class Graphic : public Component {
public:
    Graphic();
    ~Graphic() override;
    Graphic(const Graphic&) = delete;
    Graphic& operator=(const Graphic&) = delete;

    // Every graphic that exists, in any scene, attached or not: the UI renderer draws from this
    // list instead of searching the whole scene.
    static const std::vector<Graphic*>& All();

    bool raycastTarget = true;

    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    float alpha() const { return color_.a; }
    void setAlpha(float a) { color_.a = a; }

    // Whether hit tests may find this graphic (also needs it to be active and enabled).
    virtual bool IsRaycastable() const { return raycastTarget; }

    static void Reflect(TypeBuilder<Graphic>& t);

private:
    Color color_ = Color::white();
};

}  // namespace platform
