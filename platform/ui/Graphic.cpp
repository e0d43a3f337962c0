#include "platform/ui/Graphic.h"

namespace platform {

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
    t.Field("color", &Graphic::color_).Field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace platform
