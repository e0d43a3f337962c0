/*
 * Prints a colour as RGBA(r, g, b, a) with the channels unscaled.
 */
#include "platform/core/Color.h"

#include "platform/core/Mathf.h"

namespace platform {

std::ostream& operator<<(std::ostream& os, Color c) {
    return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}

}  // namespace platform
