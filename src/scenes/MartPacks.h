#pragma once
// The look of the sale items: a coloured pack model per item (can, bottle, bag, bar, carton,
// cup, box or jerrycan, with a white label band), the shelf models, the item's picture for
// the menus and the customers' mood icons.
#include <memory>
#include <string>

#include "core/Game.h"
#include "scenes/IconGenerator.h"
#include "scenes/MartSettings.h"

namespace rs {
class Texture;
}

class MartPacks {
public:
    // One pack standing on its base at `position` under `parent`.
    static GameObject* Pack(const std::string& name, GameObject* parent, const MartItem& item, const glm::vec3& position);
    // Four packs side by side as children of `holder`, hidden until the stock shows them.
    static void ShelfModels(GameObject& holder, const MartItem& item);
    static std::shared_ptr<rs::Texture> Picture(const MartItem& item);
    static std::shared_ptr<rs::Texture> MoodIcon(Icon icon);
};
