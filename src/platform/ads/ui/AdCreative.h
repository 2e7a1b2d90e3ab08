#pragma once
// The house ads the stand-ins play. The game installs its own at start-up (brands from its
// world, drawn with its pictures); until then one plain creative stands in.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/render/Bitmap.h"

namespace rs {

struct AdCreative {
    // A square picture `size` pixels wide, transparent around it; none leaves the spot empty.
    using Picture = std::function<Bitmap(int size)>;

    std::string brand;
    std::string headline;
    std::string body;
    std::string action;  // the call to action on the ad's button
    Picture hero;        // the big picture in the middle of the illustration
    Picture sidekick;    // a smaller one beside it
    glm::vec4 skyTop;
    glm::vec4 skyBottom;
    glm::vec4 accent;    // call-to-action colour

    static const std::vector<AdCreative>& All();
    // Replaces the creatives; an empty list keeps the plain stand-in.
    static void Install(std::vector<AdCreative> creatives);
    // A creative for the `serial`-th ad of `unitId`: the same unit cycles through them.
    static std::size_t Pick(std::string_view unitId, unsigned serial);
};

}  // namespace rs
