#pragma once
// The washing scene's handler: the wash button that turns the selected gun rig's jet on and
// off, and one of the two nozzle-rotate operations.
#include <memory>
#include <vector>

#include "core/Game.h"
#include "core/GameData.h"
#include "platform/audio/AudioSource.h"

class PlayerInfo;

class GamePlayHandler : public Component {
public:
    // Set when created, if empty.
    static inline Ref<GamePlayHandler> Instance;
    std::vector<Ref<GameObject>> Player;
    Ref<GameObject> Timehandler;
    int LevelNum = 0;
    Ref<GameObject> WonCutCam;
    Ref<GameObject> StartCutCam;
    Ref<GameObject> CameraTimeline;
    Ref<GameObject> GameCamera;
    std::shared_ptr<GameData> Gdata;
    Ref<rs::AudioSource> WaterGunAudio;
    Ref<GameObject> WashButton;
    bool waterSpray = false;
    Ref<GameObject> Gunparticle;
    bool check1 = false;

    void Awake() override {
        if (!Instance) Instance = this;
    }
    void OnDestroy() override {
        if (Instance.get() == this) Instance = Ref<GamePlayHandler>();
    }

    void WashButtonPressed();
    void Gunrotate();

    // The rig chosen by PlayerSelected; a bad index falls back to the first rig, with a warning.
    PlayerInfo* Rig() const;
};

// The nozzle turn shared by both rotate operations: it alternates between two orientations.
void RotateGunNozzle(GameObject& nozzle, bool& toggle);
