/*
 * Begin redirects drawing into an offscreen colour texture with a depth buffer, and Resolve reads
 * that texture in one full-screen pass into the target it is given. Init has to succeed first;
 * each frame then calls Begin, draws, and calls Resolve, with the same GL context current
 * throughout. The size Begin keeps is the one Resolve uses for its viewport and texel step.
 */
#include "platform/render/EdgeSmoothing.h"

#include "platform/core/Log.h"
#include "platform/render/Shaders.h"

namespace platform {

EdgeSmoothing::~EdgeSmoothing() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (colour_) glDeleteTextures(1, &colour_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool EdgeSmoothing::Init() {
    if (!program_.Build("edge smoothing", shaders::kFullScreenVertex, shaders::kEdgeSmoothingFragment)) return false;
    glGenVertexArrays(1, &vao_);
    return true;
}

// Needs Init's vertex array: if the program failed to build, vao_ is still 0 and the frame is
// refused here. Nothing is cleared, so the caller clears the target before drawing.
bool EdgeSmoothing::Begin(int width, int height) {
    if (broken_ || !vao_ || width <= 0 || height <= 0) return false;
    if (!framebuffer_) {
        glGenFramebuffers(1, &framebuffer_);
        glGenTextures(1, &colour_);
        glGenRenderbuffers(1, &depth_);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // Storage is made again just when the size changes; width_ and height_ start at 0, so the
    // first frame gets here too.
    if (width != width_ || height != height_) {
        glBindTexture(GL_TEXTURE_2D, colour_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        width_ = width;
        height_ = height;
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warning("No offscreen frame for edge smoothing; drawing without it");
            broken_ = true;
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return false;
        }
    }
    glViewport(0, 0, width, height);
    return true;
}

// Depth test, culling and blending stay off afterwards, so what draws next must set the state it
// needs.
void EdgeSmoothing::Resolve(GLuint target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    program_.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, colour_);
    glUniform1i(program_.Uniform("u_frame"), 0);
    glUniform2f(program_.Uniform("u_texel"), 1.0f / static_cast<float>(width_), 1.0f / static_cast<float>(height_));
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace platform
