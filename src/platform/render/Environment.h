#pragma once
// The scene's light and air: one warm sun, a sky/ground ambient pair, distance fog and the sky
// gradient. Colours are sRGB; the defaults give the bright daytime look of the game.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace rs {

struct Environment {
    // Direction the sunlight travels (from the sun toward the ground).
    glm::vec3 sunDirection{-0.45f, -0.8f, -0.35f};
    glm::vec3 sunColor{1.0f, 0.94f, 0.82f};
    float sunIntensity = 1.05f;
    glm::vec3 ambientSky{0.70f, 0.78f, 0.92f};
    glm::vec3 ambientGround{0.52f, 0.47f, 0.40f};
    float ambientIntensity = 0.62f;

    glm::vec3 skyZenith{0.36f, 0.62f, 0.95f};
    glm::vec3 skyHorizon{0.80f, 0.90f, 0.98f};
    glm::vec3 skyGround{0.72f, 0.78f, 0.80f};

    bool fog = true;
    // The sky's horizon colour, so distant things fade into the sky behind them.
    glm::vec3 fogColor{0.80f, 0.90f, 0.98f};
    float fogStart = 30.0f;
    float fogEnd = 160.0f;
    float fogMaxAmount = 0.85f;

    // Clouds on the sky dome: their colour and how much of the sky they cover (0 = clear).
    glm::vec3 cloudColor{1.0f, 1.0f, 1.0f};
    float cloudCover = 0.5f;

    // The square of ground the sun's shadow map covers (centre, half-width in metres); a
    // radius of 0 keeps blob shadows only.
    glm::vec3 shadowCentre{0.0f};
    float shadowRadius = 0.0f;
    // How dark a full shadow leaves the sunlit term (0 = black, 1 = no shadow).
    float shadowStrength = 0.8f;

    glm::vec4 blobShadowColor{0.10f, 0.12f, 0.20f, 1.0f};
    // Clear colour for frames without a camera (menus drawn over nothing).
    glm::vec4 clearColor{0.12f, 0.14f, 0.18f, 1.0f};
};

}  // namespace rs
