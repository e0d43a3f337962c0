#pragma once
// Smooths the jagged edges of the 3D frame after it is drawn, in place of multisampling (which
// costs the software GL about half of a frame): the world is drawn into an offscreen colour
// texture, then one full-screen pass writes it to the bound framebuffer, blending across the
// edges it finds by luma contrast and leaving flat areas as they are. The UI is drawn after, on
// top, with its own smooth edges. GL ES 3.0 / WebGL 2 only.
#include <GLES3/gl3.h>

#include "platform/render/GlProgram.h"

namespace platform {

class EdgeSmoothing {
public:
    EdgeSmoothing() = default;
    ~EdgeSmoothing();
    EdgeSmoothing(const EdgeSmoothing&) = delete;
    EdgeSmoothing& operator=(const EdgeSmoothing&) = delete;

    // Builds the program; false (logged) when it fails (the frame is then drawn without smoothing).
    bool Init();
    // Binds the offscreen target for a frame of this size (made or resized as needed); false
    // when the driver can't give one (draw straight into the window then).
    bool Begin(int width, int height);
    // Writes the smoothed frame into `target` (0: the window) and leaves it bound.
    void Resolve(GLuint target);

private:
    GlProgram program_;
    GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0, vao_ = 0;
    int width_ = 0, height_ = 0;
    bool broken_ = false;  // the target could not be made: stop trying
};

}  // namespace platform
