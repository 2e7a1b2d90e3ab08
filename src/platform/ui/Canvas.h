#pragma once
// The root of a UI tree. A screen canvas lays its children out in a reference resolution
// (1920 x 1080 by default) scaled to the window; by default it matches the window's height, so
// a HUD keeps its size on wide and narrow screens while edge-anchored elements follow the
// sides. A world canvas is a flat panel in the scene: its RectTransform's size in canvas units,
// mapped through its transform (for example a 200 x 40 gauge scaled by 0.01 above a car).
#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace rs {

enum class CanvasRenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas : public Component {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    glm::vec2 referenceResolution{1920.0f, 1080.0f};
    // 0 = match width, 1 = match height, between blends (logarithmically).
    float matchWidthOrHeight = 1.0f;
    // Instead of matching: the whole reference rectangle stays on screen (a menu card on a
    // tall phone screen shrinks to its width rather than running off its sides).
    bool fitWholeReference = false;
    int sortingOrder = 0;  // higher draws later, on top
    bool faceCamera = false;  // world canvases: turn toward the drawing camera each frame

    // Screen pixels per canvas unit for a window of `screen` pixels (1 for world canvases).
    float ScaleFactor(glm::vec2 screen) const;
};

}  // namespace rs
