/*
 * Hands AdCreative a fixed set of four adverts, each with its texts, colours and pictures. The
 * pictures are passed as functions, so an icon is generated only when a size is asked for.
 */
#include "ads/HouseAds.h"

#include "core/Game.h"
#include "platform/ads/ui/AdCreative.h"
#include "scenes/IconGenerator.h"

namespace {

// Splits 0xRRGGBB into channels from 0 to 1 with full alpha: 0xFF8A4C gives 255, 138 and 76, so
// about 1.0, 0.54 and 0.30. Bits above the lowest 24 are ignored.
glm::vec4 Hex(unsigned rgb) { return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1.0f}; }

// The icon is captured by value, so the returned function stays valid after this call ends.
AdCreative::Picture Picture(Icon icon) {
    return [icon](int size) { return IconGenerator::Make(icon, size); };
}

}  // namespace

void HouseAds::Install() {
    // Fields are matched by position: four texts, two pictures, three colours. Neighbours share a
    // type, so swapping two of them still compiles and just shows the wrong thing.
    AdCreative::Install({
        {"Sparkle Wash", "Spotless in five minutes", "Foam, rinse and shine: the wash your car has been waiting for.",
         "Book a wash", Picture(Icon::Car), Picture(Icon::ItemSponge), Hex(0x5BC0F8), Hex(0xD8F1FF), Hex(0x3D7BFF)},
        {"Fizz Cola", "Ice-cold. Extra fizz.", "The road trip's favourite soda, waiting in the mart's cooler.", "Grab one",
         Picture(Icon::ItemSoda), Picture(Icon::ItemCandy), Hex(0xFF8A4C), Hex(0xFFD98A), Hex(0xE8412C)},
        {"Crunch Chips", "Crunch o'clock!", "Sea-salt chips made for the long drive. Share the bag, or don't.",
         "Try them", Picture(Icon::ItemChips), Picture(Icon::ItemWater), Hex(0x3FC1B0), Hex(0xD9F7E8), Hex(0x1E9E6A)},
        {"FuelUp Rewards", "Every litre counts", "Collect points at every pump and fill up for less next time.",
         "Join free", Picture(Icon::FuelDrop), Picture(Icon::Coin), Hex(0x6A5ACD), Hex(0xF6B48A), Hex(0xFF6A00)},
    });
}
