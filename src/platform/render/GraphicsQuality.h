#pragma once
// How much the 3D view may cost. A software rasteriser (Mesa's llvmpipe, SwiftShader) pays for
// every pixel on the CPU, so there the automatic choice draws the 3D view at a reduced
// resolution and scales it up under a full-resolution UI; a GPU gets the full view, multisampled.
#include <optional>
#include <string>
#include <string_view>

namespace rs {

enum class GraphicsQuality { Low, Medium, High };

struct RenderSettings {
    // The 3D view's resolution as a share of the window's (UI stays at full resolution).
    float renderScale = 1.0f;
    // A scaled view is enlarged by repeating its pixels instead of filtering them (cheaper on
    // a CPU rasteriser, sharp-edged at whole-number scales).
    bool blockyUpscale = false;
    // Multisampling of the 3D view; ignored when the view is scaled.
    int msaaSamples = 0;
    // Sun shadow map edge in texels; 0 leaves blob shadows alone.
    int shadowMapSize = 0;
    // Four filtered taps for a soft shadow edge instead of one.
    bool softShadows = false;
    // Light worked out per vertex instead of per pixel (shadow map and fog stay per pixel).
    bool vertexLighting = false;
    // Distance fog and the sky's clouds.
    bool fog = true;
    bool clouds = true;
};

class GraphicsQualities {
public:
    static RenderSettings For(GraphicsQuality quality, bool softwareRasteriser);
    // The choice a player who never picked one gets.
    static GraphicsQuality Automatic(bool softwareRasteriser) {
        return softwareRasteriser ? GraphicsQuality::Medium : GraphicsQuality::High;
    }
    static std::string_view Name(GraphicsQuality quality);
    // "Low" / "Medium" / "High" (any case); nothing for another word.
    static std::optional<GraphicsQuality> Parse(std::string_view name);
    // A GL_RENDERER string of a CPU rasteriser.
    static bool IsSoftwareRenderer(std::string_view glRenderer);
};

}  // namespace rs
