#pragma once
// The house ads the ad stand-ins play in this game: made-up brands from a roadside trip (a car
// wash, a soda, chips, a fuel card), drawn with the game's own icons, so an ad on screen looks
// like it belongs to the game's world.
class HouseAds {
public:
    static void Install();
};
