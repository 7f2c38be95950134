#include "platform/GlProgram.h"

#include <epoxy/gl.h>

#include "engine/Log.h"

namespace engine {
namespace {

unsigned compile(GLenum type, const char* source, const std::string& owner, const std::string& name)
{
    unsigned shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    int ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[2048] = {};
        glGetShaderInfoLog(shader, sizeof info, nullptr, info);
        Log::error(owner + " - shader " + name + " did not compile: " + info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

unsigned linkGlProgram(const char* vertex, const char* fragment, const std::string& owner, const std::string& name,
                       const std::function<void(unsigned program)>& beforeLink)
{
    unsigned vs = compile(GL_VERTEX_SHADER, vertex, owner, name);
    unsigned fs = compile(GL_FRAGMENT_SHADER, fragment, owner, name);
    if (!vs || !fs) {
        glDeleteShader(vs);
        glDeleteShader(fs);
        return 0;
    }
    unsigned program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    if (beforeLink)
        beforeLink(program);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    int ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[2048] = {};
        glGetProgramInfoLog(program, sizeof info, nullptr, info);
        Log::error(owner + " - program " + name + " did not link: " + info);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace engine
