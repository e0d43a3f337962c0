#pragma once
// A filled rectangle in its colour; the sprite names an image for the renderer (empty: plain fill).
#include <string>

#include "platform/ui/Graphic.h"

namespace platform {

class Image : public Graphic {
public:
    std::string sprite;

    static void Reflect(TypeBuilder<Image>& t);
};

}  // namespace platform
