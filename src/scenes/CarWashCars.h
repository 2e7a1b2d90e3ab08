#pragma once
// The car wash's customer car templates: a body whose every outer face is one paintable
// atlas, starting under mud and dust over its paint, with a change counter against that dirty
// start (so "changed" means "washed"), the three faces above the roof, wheels, a path mover
// bound to CarReadyToWash, and a box collider tagged "Cars" that the jet and the splash
// sensors meet.
#include <string>
#include <vector>

#include "core/Game.h"
#include "platform/engine/Template.h"

struct CarWashCarDesign {
    std::string name;
    glm::vec3 paint{0.8f};
    glm::vec3 size{1.8f, 0.75f, 4.2f};  // body width, height, length
    glm::vec3 cabin{1.6f, 0.65f, 2.1f};
    float AccuracyMultiple = 1.15f;
    // How much of the paint the dirt hides, 0..1.
    float dirt = 0.85f;
    unsigned seed = 1;
};

class CarWashCars {
public:
    static constexpr int kTexels = 256;
    static std::vector<CarWashCarDesign> Designs();
    static Template Make(const CarWashCarDesign& design);
    static void Build(GameObject& root, const CarWashCarDesign& design);
};
