#pragma once
// Reading back the frame just drawn (call before the window's Swap).
#include <string>
#include <vector>

namespace platform {

// The bound framebuffer's pixels as RGBA bytes, rows from the top of the image down.
std::vector<unsigned char> ReadFramePixels(int width, int height);
// Writes the frame to a PNG file; false (logged) when the size is empty or the file can't be written.
bool WriteFramePng(const std::string& path, int width, int height);

}  // namespace platform
