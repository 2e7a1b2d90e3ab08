#pragma once
// The house ads the stand-ins play: made-up brands from a roadside trip (a car wash, a soda,
// chips, a fuel card), so an ad on screen looks like it belongs to this game's world. Each
// creative names the pictures its generated illustration is built from.
#include <cstddef>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/render/IconGenerator.h"

namespace rs {

struct AdCreative {
    const char* brand;
    const char* headline;
    const char* body;
    const char* action;  // the call to action on the ad's button
    Icon hero;           // the big picture in the middle of the illustration
    Icon sidekick;       // a smaller one beside it
    glm::vec4 skyTop;
    glm::vec4 skyBottom;
    glm::vec4 accent;    // call-to-action colour

    static const std::vector<AdCreative>& All();
    // A creative for the `serial`-th ad of `unitId`: the same unit cycles through them.
    static std::size_t Pick(std::string_view unitId, unsigned serial);
};

}  // namespace rs
