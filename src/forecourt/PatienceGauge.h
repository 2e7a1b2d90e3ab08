#pragma once
// Makes a car's patience gauge read as patience: the timer fill (the part of the wait used
// up) draws dark over a bar whose colour runs from green through yellow to red as patience
// drains, and a face beside it turns from happy to neutral to angry.
#include <memory>

#include "core/Game.h"

namespace rs {
class FillImage;
class Image;
class Texture;
}  // namespace rs

class PatienceGauge : public Component {
public:
    Ref<rs::FillImage> timer;
    Ref<rs::Image> bar;
    Ref<rs::Image> face;
    std::shared_ptr<rs::Texture> happy, neutral, angry;

    // Patience left, 1 (full) to 0.
    float left() const;
    void LateUpdate() override;
};
