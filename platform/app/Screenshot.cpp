/*
 * Copies the current GL framebuffer into memory and, for WriteFramePng, on into a PNG file. Both
 * need a current GL context, and the size passed in decides how much is read from the bottom left
 * corner.
 */
#include "platform/app/Screenshot.h"

#include <GLES3/gl3.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/core/Log.h"

namespace platform {

std::vector<unsigned char> ReadFramePixels(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<unsigned char> pixels(row * height);
    // Rows must be packed without padding to fit the buffer: with an alignment of 8, a width of 3
    // would take 16 bytes a row, not 12. The setting stays in the GL context afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows start at the bottom; images start at the top.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(y * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
    return pixels;
}

bool WriteFramePng(const std::string& path, int width, int height) {
    std::vector<unsigned char> pixels = ReadFramePixels(width, height);
    if (pixels.empty()) {
        Log::Error("Screenshot of an empty frame: " + path);
        return false;
    }
    // Cleared so that a reason left by an earlier call isn't reported for this one.
    errno = 0;
    if (!stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4)) {
        Log::Error("Can't write the screenshot " + path + (errno ? std::string(": ") + std::strerror(errno) : ""));
        return false;
    }
    return true;
}

}  // namespace platform
