#pragma once
// The game's scenes, registered by one explicit call at start-up, after the platform's
// (SceneManager::RegisterPlatformScenes). Each builder makes the whole scene in the open scene.
#include "core/Game.h"
#include "platform/engine/Scene.h"

void BuildStart(Scene& scene);
void BuildMainMenu(Scene& scene);
void BuildLoading(Scene& scene);
void BuildGamePlay(Scene& scene);
// The washing level mode: its level and gun screens, and one washing level.
void BuildWashLevels(Scene& scene);
void BuildWashLevel(Scene& scene);

// Registers every scene above, "Sandbox" and "AdsPreview", and hands the ad stand-ins the
// game's house ads.
void RegisterGameScenes();
