/*
 * Turns a quality level and the kind of renderer into concrete render settings, and converts
 * levels to and from their names. Level names and renderer strings are lower-cased before they are
 * compared, so case does not matter.
 */
#include "platform/render/GraphicsQuality.h"

#include <algorithm>
#include <cctype>

namespace rs {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The lambda takes unsigned char because tolower is undefined for negative values other than
    // EOF, which a signed char can hold.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

RenderSettings GraphicsQualities::For(GraphicsQuality quality, bool software) {
    // Fields a case leaves alone keep their RenderSettings defaults: Medium and High do not set
    // fog or clouds, so both stay on.
    RenderSettings s;
    switch (quality) {
        case GraphicsQuality::Low:
            s.renderScale = software ? 0.5f : 0.75f;
            s.shadowMapSize = 0;
            s.vertexLighting = software;
            s.blockyUpscale = software;
            s.fog = true;
            s.clouds = false;
            break;
        case GraphicsQuality::Medium:
            s.renderScale = software ? 0.5f : 1.0f;
            s.shadowMapSize = software ? 1024 : 2048;
            s.softShadows = !software;
            s.vertexLighting = software;
            break;
        case GraphicsQuality::High:
            s.renderScale = 1.0f;
            s.msaaSamples = software ? 0 : 4;
            s.shadowMapSize = 2048;
            s.softShadows = true;
            break;
    }
    return s;
}

std::string_view GraphicsQualities::Name(GraphicsQuality quality) {
    switch (quality) {
        case GraphicsQuality::Low: return "Low";
        case GraphicsQuality::Medium: return "Medium";
        case GraphicsQuality::High: return "High";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Medium";
}

std::optional<GraphicsQuality> GraphicsQualities::Parse(std::string_view name) {
    const std::string n = Lower(name);
    if (n == "low") return GraphicsQuality::Low;
    if (n == "medium") return GraphicsQuality::Medium;
    if (n == "high") return GraphicsQuality::High;
    return std::nullopt;
}

bool GraphicsQualities::IsSoftwareRenderer(std::string_view glRenderer) {
    const std::string r = Lower(glRenderer);
    // The words match anywhere in the string, so driver details around the name do no harm.
    for (const char* word : {"llvmpipe", "softpipe", "swiftshader", "software", "swrast", "lavapipe"})
        if (r.find(word) != std::string::npos) return true;
    return false;
}

}  // namespace rs
