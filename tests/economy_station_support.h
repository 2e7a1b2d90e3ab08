#pragma once
// A station scene with what the HUD needs around it: the clip holder with short clips, the
// HUD from its real builder, and optionally the tutorial. Opened on the manual clock.
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioClipsSource.h"
#include "economy/ScoreManager.h"
#include "economy/UI_Manager.h"
#include "engine_test_support.h"
#include "mart/InventoryManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/StationHud.h"

namespace rs::testing {

inline AudioClipPtr TestClip(const std::string& name) {
    return std::make_shared<AudioClip>(name, 1, std::vector<std::int16_t>(4410, 2000));
}

class StationTest : public EngineTest {
protected:
    // Extra objects a test wants in the scene, built after the HUD.
    std::function<void()> extras;

    void OpenStation() {
        SceneManager::Register("StationTest", [this](Scene&) {
            auto* clips = GameObject::Create("AudioClipsSource")->AddComponent<AudioClipsSource>();
            clips->MainMenuClip = TestClip("MainMenu");
            clips->CoinsAddSound = TestClip("CoinsAdd");
            clips->Negative = TestClip("Negative");
            clips->ButtonClick = TestClip("ButtonClick");
            BuildStationHud(StationHudSettings::Load());
            if (extras) extras();
        });
        engine.scenes().LoadNow("StationTest");
        engine.StepFrames(1);
        ASSERT_TRUE(UI_Manager::instance) << "the HUD publishes itself when created";
    }

    UI_Manager& ui() { return *UI_Manager::instance; }
    static std::string TextOf(const Ref<Text>& label) { return label ? label->text : "<missing label>"; }

    // A button by object path under the open scenes (the protocol's "//" form without it).
    static Button* FindButton(GameObject& under, const std::string& path) {
        GameObject* o = under.FindChild(path);
        return o ? o->GetComponent<Button>() : nullptr;
    }
};

}  // namespace rs::testing
