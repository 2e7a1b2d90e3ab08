#pragma once
// The game's sprite icons, painted at start-up instead of shipped as image files: HUD symbols,
// mood faces and shop item pictures, at any pixel size.
#include <optional>
#include <string_view>

#include "platform/render/Bitmap.h"

enum class Icon {
    Coin,
    XpStar,
    FuelDrop,
    People,
    Car,
    MoodNeutral,
    MoodAngry,
    MoodHappy,
    MoodExcited,
    ItemSoda,
    ItemWater,
    ItemChips,
    ItemCandy,
    ItemJerrycan,
    ItemSponge,
};

class IconGenerator {
public:
    static constexpr int kIconCount = static_cast<int>(Icon::ItemSponge) + 1;

    // A square RGBA image, transparent around the picture. Sizes below 8 are raised to 8.
    static rs::Bitmap Make(Icon icon, int size);
    static std::string_view Name(Icon icon);
    // Case-sensitive lookup by Name(); empty for an unknown name.
    static std::optional<Icon> FromName(std::string_view name);
};

