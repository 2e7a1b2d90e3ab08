/*
 * Puts the dialect's header in front of a shader body and drops the body's own version line, since
 * GLSL allows only comments and white space before #version.
 */
#include "platform/render/ShaderSource.h"

namespace rs {

std::string ShaderSource::ForDialect(std::string_view source, GlslDialect dialect) {
    std::string_view body = source;
    std::size_t start = body.find_first_not_of(" \t\r\n");
    if (start != std::string_view::npos && body.substr(start).starts_with("#version")) {
        std::size_t eol = body.find('\n', start);
        // A source that is just a version line without a newline leaves an empty body.
        body = eol == std::string_view::npos ? std::string_view{} : body.substr(eol + 1);
    }
    std::string out = dialect == GlslDialect::Es300
                          ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision mediump sampler2D;\n"
                          : "#version 330 core\n";
    out += body;
    return out;
}

}  // namespace rs
