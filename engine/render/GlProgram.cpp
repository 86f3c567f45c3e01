/*
 * Builds a GL program from a vertex and a fragment source. Build compiles both through Compile,
 * links them, and on failure reports the driver's log with the program's name and the stage. The
 * new program replaces the held one only after a successful link, so a failed rebuild leaves the
 * old one usable.
 */
#include "engine/render/GlProgram.h"

#include <vector>

namespace engine {

namespace {

const char* VersionHeader() {
#if CHEF_GLES
    return "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n";
#else
    return "#version 330 core\n";
#endif
}

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The length GL reports includes the terminating null. Keeping at least one zeroed char makes
    // data() a valid empty string when there is no log.
    std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
    if (program) glGetProgramInfoLog(object, length, nullptr, log.data());
    else glGetShaderInfoLog(object, length, nullptr, log.data());
    return std::string(log.data());
}

GLuint Compile(GLenum type, const char* source, std::string& error) {
    GLuint shader = glCreateShader(type);
    // GLSL wants #version ahead of any other code, so the header is the first string.
    const char* parts[2] = {VersionHeader(), source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (_program) glDeleteProgram(_program);
}

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error) {
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, log);
    if (!vs) {
        error = std::string("shader ") + name + " (vertex): " + log;
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, log);
    if (!fs) {
        glDeleteShader(vs);
        error = std::string("shader ") + name + " (fragment): " + log;
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only flags it; GL frees it together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = std::string("shader ") + name + " (link): " + InfoLog(program, true);
        glDeleteProgram(program);
        return false;
    }
    // Uniform locations fetched from the old program must be looked up again.
    if (_program) glDeleteProgram(_program);
    _program = program;
    return true;
}

}  // namespace engine
