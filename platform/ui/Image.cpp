/*
 * Exposes the sprite to reflection in addition to what Graphic exposes.
 */
#include "platform/ui/Image.h"

namespace platform {

void Image::Reflect(TypeBuilder<Image>& t) { t.Base<Graphic>().Field("sprite", &Image::sprite); }

}  // namespace platform
