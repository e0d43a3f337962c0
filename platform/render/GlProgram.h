#pragma once
// A linked GL ES shader program built from vertex and fragment sources. Needs a current context.
#include <GLES3/gl3.h>

#include <cstddef>
#include <string>

namespace platform {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; on failure logs the compiler's message (with `name`) and returns false.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource);
    void Use() const { glUseProgram(id_); }
    GLuint id() const { return id_; }
    // The uniform's location, or -1 when the program has none by that name.
    GLint Uniform(const char* uniformName) const { return glGetUniformLocation(id_, uniformName); }

private:
    GLuint id_ = 0;
};

// Grows the element buffer `buffer` (bound to the current vertex array) so it indexes at least
// `quads` quads of four corners as two triangles each; `capacity` is how many it indexes now.
void EnsureQuadIndices(GLuint buffer, std::size_t quads, std::size_t& capacity);

}  // namespace platform
