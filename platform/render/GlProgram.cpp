/*
 * Compiles vertex and fragment sources into a linked program, and keeps an index buffer large
 * enough for a run of quads. Build sends both sources through Compile, links the results and swaps
 * the new program in only once linking succeeds, so a failed rebuild leaves the previous one in
 * place. EnsureQuadIndices uses none of the class's state: the caller passes in both the buffer
 * and its capacity.
 */
#include "platform/render/GlProgram.h"

#include <algorithm>
#include <vector>

#include "platform/core/Log.h"

namespace platform {

namespace {

GLuint Compile(const char* name, GLenum stage, const char* source) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The extra zeroed byte keeps the text terminated even when the reported log length is 0.
        std::vector<char> text(static_cast<std::size_t>(length) + 1);
        glGetShaderInfoLog(shader, length, nullptr, text.data());
        Log::Error(std::string("Shader ") + name + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                   " does not compile: " + text.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource) {
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deletion only marks the shaders while they are attached; GL frees them together with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<std::size_t>(length) + 1);
        glGetProgramInfoLog(program, length, nullptr, text.data());
        Log::Error(std::string("Shader ") + name + " does not link: " + text.data());
        glDeleteProgram(program);
        return false;
    }
    if (id_) glDeleteProgram(id_);
    id_ = program;
    return true;
}

void EnsureQuadIndices(GLuint buffer, std::size_t quads, std::size_t& capacity) {
    if (quads <= capacity) return;
    // At least doubling keeps regrowth rare: with room for 100 quads, asking for 101 makes 200.
    std::size_t grown = std::max<std::size_t>(quads, capacity * 2);
    std::vector<GLuint> indices;
    indices.reserve(grown * 6);
    // Quad 1 gets 4, 5, 6, 4, 6, 7, so vertices must be stored four per quad, in order around its
    // edge.
    for (GLuint q = 0; q < grown; ++q)
        for (GLuint k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + k);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                 GL_STATIC_DRAW);
    capacity = grown;
}

}  // namespace platform
