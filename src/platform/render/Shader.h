/*
 * Wraps one GL program, obtained from Compile, bound with Use and then fed through Set, which
 * finds each uniform's location by name.
 */
#pragma once
// A linked GL program with cached uniform locations.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/ShaderSource.h"

namespace rs {

class Shader {
public:
    // Compiles and links; logs the driver's message and returns null on failure.
    static std::unique_ptr<Shader> Compile(std::string name, std::string_view vertex, std::string_view fragment,
                                           GlslDialect dialect);
    ~Shader();
    // A copy would delete the same program a second time.
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    void Use() const;
    int Location(const char* uniform);
    // Needs this program bound by Use first. The argument's type picks the glUniform call, so a
    // sampler's texture unit must be passed as an int.
    void Set(const char* uniform, int v);
    void Set(const char* uniform, float v);
    void Set(const char* uniform, glm::vec2 v);
    void Set(const char* uniform, glm::vec3 v);
    void Set(const char* uniform, glm::vec4 v);
    void Set(const char* uniform, const glm::mat3& v);
    void Set(const char* uniform, const glm::mat4& v);

private:
    Shader(std::string name, unsigned program) : name_(std::move(name)), program_(program) {}

    std::string name_;
    unsigned program_ = 0;
    // Context that was current in Compile; the destructor compares against it before deleting.
    void* context_ = nullptr;
    std::unordered_map<std::string, int> locations_;
};

}  // namespace rs
