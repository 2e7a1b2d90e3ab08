#pragma once
// The washing scene's handler: the wash button that turns the selected gun rig's jet on and
// off, one of the two nozzle-rotate operations, and the level mode's set-up and tear-down.
#include <memory>
#include <vector>

#include "core/Game.h"
#include "carwash/LevelMode1.h"
#include "core/GameData.h"
#include "platform/engine/Routine.h"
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
    std::vector<LevelMode1> levelmode1;

    void Awake() override {
        if (!Instance) Instance = this;
    }
    void OnDestroy() override {
        if (Instance.get() == this) Instance = Ref<GamePlayHandler>();
    }

    void WashButtonPressed();
    void Gunrotate();

    // The level set-up: hides the washing buttons, places the level and the rig, plays the
    // intro camera for its timeline's length (game time), then hands over to the game camera.
    rs::Routine Loading();
    void ActivatFunctionsCalling();
    void DeActivatFunctionsCalling();
    void ActivatePlayer();
    void DeActivatePlayer() {}
    void ActivateEnvoirment();
    void DeActivateEnvoirment();
    void ActivateCutCam();
    void DeActivateCutCam();
    void ActivateTime() {}
    // The level LevelNum names, or nullptr (with a warning) when it names none.
    LevelMode1* Level();

    // The rig chosen by PlayerSelected; a bad index falls back to the first rig, with a warning.
    PlayerInfo* Rig() const;
};

// The longest motion of the object's animator, in seconds: how long its timeline runs.
float TimelineDuration(const GameObject& object);

// The nozzle turn shared by both rotate operations: it alternates between two orientations.
void RotateGunNozzle(GameObject& nozzle, bool& toggle);
