/*
 * Compiles a vertex and a fragment shader, links them and keeps the resulting GL program in a
 * move-only owner. Shader objects live only during the build; the program id is stored last, once
 * linking has succeeded. An id of 0 therefore stands for a failed build, a default-constructed
 * object and a moved-from one alike.
 */
#include "engine/render/ShaderProgram.h"

#include "engine/core/Log.h"
#include "engine/render/GpuDevice.h"

#include <epoxy/gl.h>

#include <string>
#include <utility>

namespace ash {
namespace {

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // At least one byte, so the buffer is valid even when GL reports no log. The reported length
    // counts the terminator, which the loop below trims along with trailing newlines.
    std::string log(size_t(std::max(length, 1)), '\0');
    program ? glGetProgramInfoLog(object, length, nullptr, log.data())
            : glGetShaderInfoLog(object, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

GLuint Compile(GLenum stage, std::string_view preamble, std::string_view body, std::string_view name) {
    const GLuint shader = glCreateShader(stage);
    const char* sources[2] = {preamble.data(), body.data()};
    // Explicit lengths are passed because a string_view need not end in a zero byte. GL joins the
    // two strings, preamble first.
    const GLint lengths[2] = {GLint(preamble.size()), GLint(body.size())};
    glShaderSource(shader, 2, sources, lengths);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        ASH_LOG_ERROR("render", "shader '{}' ({}) does not compile: {}", name,
                      stage == GL_VERTEX_SHADER ? "vertex" : "fragment", InfoLog(shader, false));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (_id) glDeleteProgram(_id);
}

// Leaves 0 in the source, so its destructor does not delete the program that moved here.
ShaderProgram::ShaderProgram(ShaderProgram&& other) noexcept
    : _id(std::exchange(other._id, 0u)), _name(std::move(other._name)) {}

ShaderProgram& ShaderProgram::operator=(ShaderProgram&& other) noexcept {
    // Without this check a self-move would delete the very program it is meant to keep.
    if (this != &other) {
        if (_id) glDeleteProgram(_id);
        _id = std::exchange(other._id, 0u);
        _name = std::move(other._name);
    }
    return *this;
}

ShaderProgram ShaderProgram::Build(const GpuDevice& device, std::string_view name, std::string_view vertexSource,
                                   std::string_view fragmentSource) {
    ShaderProgram result;
    result._name = std::string(name);
    const GLuint vs = Compile(GL_VERTEX_SHADER, device.ShaderPreamble(), vertexSource, name);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, device.ShaderPreamble(), fragmentSource, name);
    // Tested only after both stages were compiled, so one build logs the errors of both. The
    // result keeps its name but stays invalid.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return result;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // A shader that is still attached is only marked for deletion; detaching first lets the
    // deletes below release it at once, whether or not the link succeeded.
    glDetachShader(program, vs);
    glDetachShader(program, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        ASH_LOG_ERROR("render", "shader '{}' does not link: {}", name, InfoLog(program, true));
        glDeleteProgram(program);
        return result;
    }
    result._id = program;
    return result;
}

// GL ignores uniform writes to location -1, so callers need no special case for an invalid
// program.
int ShaderProgram::Location(const char* uniform) const { return _id ? glGetUniformLocation(_id, uniform) : -1; }

void ShaderProgram::Use() const { glUseProgram(_id); }

}  // namespace ash
