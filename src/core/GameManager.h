#pragma once
// The cross-scene state: which scene the loading screen opens next and the washing level
// chosen. One per run; it survives scene loads and later copies remove themselves.
#include <memory>
#include <string>

#include "core/Game.h"
#include "core/GameData.h"

class GameManager : public Component {
public:
    static inline Ref<GameManager> Instance;

    int LevelSelected = 0;
    int Fail = 0;
    int Score = 0;
    std::shared_ptr<GameData> StoreData;
    bool SoundStop = false;
    bool flag = false;
    bool GamePlayToMainManu = false;
    bool Continue = false;
    bool Hint = false;
    bool levelRewarded = false;
    bool ObjectBuy = false;
    bool ContinueCheck = false;
    bool WatchF = false;
    bool WatchVideoCoin = false;
    std::string SceneName;

    void Awake() override;
    void Start() override;
    // Replaces the open scene by the named one, at once and in full.
    void ChangeScene(const std::string& sceneName);
};
