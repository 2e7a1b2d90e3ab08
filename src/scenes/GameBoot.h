#pragma once
// How the game starts: which scene opens first, and the objects that the first scene leaves
// surviving scene loads, created directly when a run opens another scene (--scene NAME) so
// that scene behaves as it does when reached through the menus.
#include <string>

#include "core/Game.h"

class GameBoot {
public:
    static std::string FirstScene();
    static void CreateSurvivors();
    // Opens `scene` (or the first scene when empty). False when no such scene exists.
    static bool Open(Engine& engine, const std::string& scene);
};
