#pragma once
// Keeps the washing record in the preference store as JSON under "GameData": loads it once
// when it starts, saves on demand and when the application quits. A save never runs on a
// record that was not loaded first: quitting before the first frame would wipe the stored one.
#include <memory>

#include "core/Game.h"
#include "core/GameData.h"

class PersistentDataManager : public Component {
public:
    static inline Ref<PersistentDataManager> instance;

    std::shared_ptr<GameData> gameData = std::make_shared<GameData>();

    void Awake() override { GetInstance(); }
    void Start() override {
        if (!loaded_) LoadData();
    }
    void OnApplicationQuit() override { SaveData(); }

    void GetInstance();
    void LoadData();
    void SaveData();

private:
    bool loaded_ = false;
};
