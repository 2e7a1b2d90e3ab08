/*
 * Turns a vertex and a fragment source into a linked GL program and feeds it uniforms. Compile
 * adapts both sources to the dialect, compiles each stage, links them and hands out an object only
 * when every step worked. The caller then binds the program with Use before calling Set, since the
 * glUniform calls write to whichever program is bound. Locations are asked of the driver once per
 * name and then kept.
 */
#include "platform/render/Shader.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "platform/engine/Log.h"
#include "platform/render/GpuContext.h"

namespace rs {
namespace {

// Returns 0 on failure, after logging the driver's message, cut to fit 2048 bytes.
GLuint CompileStage(const std::string& name, GLenum stage, const std::string& src) {
    GLuint s = glCreateShader(stage);
    const char* text = src.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error("shader '{}': {} stage does not compile: {}", name, stage == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

std::unique_ptr<Shader> Shader::Compile(std::string name, std::string_view vertex, std::string_view fragment,
                                        GlslDialect dialect) {
    if (!GpuContext::Current()) {
        Log::Error("shader '{}': no GL context is current", name);
        return nullptr;
    }
    // Both stages are compiled before either is checked, so one run logs the errors of both.
    GLuint vs = CompileStage(name, GL_VERTEX_SHADER, ShaderSource::ForDialect(vertex, dialect));
    GLuint fs = CompileStage(name, GL_FRAGMENT_SHADER, ShaderSource::ForDialect(fragment, dialect));
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return nullptr;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only flagged for deletion here; GL frees them when the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::Error("shader '{}': does not link: {}", name, log);
        glDeleteProgram(p);
        return nullptr;
    }
    auto shader = std::unique_ptr<Shader>(new Shader(std::move(name), p));
    shader->context_ = GpuContext::Current();
    return shader;
}

Shader::~Shader() {
    // Program numbers belong to a context: with another one current, the same number could name an
    // unrelated program.
    if (program_ && GpuContext::Current() == context_) glDeleteProgram(program_);
}

void Shader::Use() const { glUseProgram(program_); }

int Shader::Location(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    // A name the program does not use gives -1, which is cached too; glUniform silently ignores
    // -1.
    int loc = glGetUniformLocation(program_, uniform);
    locations_.emplace(uniform, loc);
    return loc;
}

void Shader::Set(const char* u, int v) { glUniform1i(Location(u), v); }
void Shader::Set(const char* u, float v) { glUniform1f(Location(u), v); }
void Shader::Set(const char* u, glm::vec2 v) { glUniform2fv(Location(u), 1, glm::value_ptr(v)); }
void Shader::Set(const char* u, glm::vec3 v) { glUniform3fv(Location(u), 1, glm::value_ptr(v)); }
void Shader::Set(const char* u, glm::vec4 v) { glUniform4fv(Location(u), 1, glm::value_ptr(v)); }
void Shader::Set(const char* u, const glm::mat3& v) { glUniformMatrix3fv(Location(u), 1, GL_FALSE, glm::value_ptr(v)); }
void Shader::Set(const char* u, const glm::mat4& v) { glUniformMatrix4fv(Location(u), 1, GL_FALSE, glm::value_ptr(v)); }

}  // namespace rs
