/*
 * Builds a red bar that tells the player why progress cannot be saved, and logs the same text as a
 * warning.
 */
#include "platform/prefs/StoreNotice.h"

#include "platform/engine/Engine.h"
#include "platform/ui/UiBuilders.h"

namespace rs {

GameObject* ShowStoreNotice(Engine& engine, const std::string& why) {
    engine.BeginBuild();
    // Above the HUD and the menus.
    Canvas* canvas = ui::CreateCanvas("StoreNotice", nullptr, 900);
    GameObject& root = canvas->gameObject();
    Image* bar = ui::CreatePanel("Bar", &root, {0.5f, 1.0f}, {0.0f, 0.0f}, {1920.0f, 44.0f}, {0.55f, 0.10f, 0.08f, 0.85f});
    // Lets pointer input pass through the bar to the controls beneath it.
    bar->raycastTarget = false;
    ui::CreateLabel("Text", &bar->gameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {1880.0f, 40.0f},
                    "progress cannot be saved: " + why, 24.0f);
    // Marking the root keeps the bar and its label through later scene loads.
    DontDestroyOnLoad(root);
    engine.EndBuild();
    Log::Warning("progress cannot be saved: {}", why);
    return &root;
}

}  // namespace rs
