#pragma once
// Compiling and linking GLSL programs. Sources are written without a #version line; the
// header for desktop GL 3.3 core or GLES 3.0 is prepended here, so one source serves both.

#include "engine/render/GlHeaders.h"

#include <string>

namespace engine {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Returns false and fills `error` (with the compiler's log) on failure.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error);
    GLuint Id() const { return _program; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(_program, name); }
    void Use() const { glUseProgram(_program); }

private:
    GLuint _program = 0;
};

}  // namespace engine
