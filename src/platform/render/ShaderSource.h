#pragma once
// Our shaders are written once as GLSL 3.30 core and kept inside the GLSL ES 3.00 subset; this
// swaps the version line (and adds the precision lines ES requires) for the context in use.
#include <string>
#include <string_view>

namespace rs {

enum class GlslDialect { Core330, Es300 };

class ShaderSource {
public:
    // Replaces a leading "#version ..." line (or prepends one when there is none).
    static std::string ForDialect(std::string_view source, GlslDialect dialect);
};

}  // namespace rs
