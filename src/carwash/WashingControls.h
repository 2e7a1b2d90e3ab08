#pragma once
// Keyboard, mouse and pad controls of the washing mode, matching the washing HUD's buttons:
// spray while the left mouse button (or pad right trigger, or left ctrl) is held, jet widths
// on 1-4, rotate on R, put back on E inside the put-back zone, Done on Enter, the dirt tint
// while T is held (Escape pauses through the scene's panel stack). Also the player feedback:
// the cleanliness on the HUD, a cue the first time a car crosses 86 %, and the aim marker
// where the jet lands.
#include <optional>

#include "core/Game.h"
#include "platform/audio/AudioSource.h"
#include "platform/paint/ChangeCounterText.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/ui/Text.h"

class PowerWasherGunActivator;

class WashingControls : public Component {
public:
    Ref<PowerWasherGunActivator> activator;
    Ref<rs::ChangeCounterText> counter;
    Ref<rs::Text> percentLabel;
    Ref<GameObject> cleanCue;
    Ref<rs::AudioSource> cueSound;
    Ref<GameObject> aimMarker;
    // Percent at which the cue plays.
    float cueAt = 86.0f;

    // The dirt tint, from the HUD button (toggles) or the held key.
    void ToggleDirtTint();
    bool dirtTintOn() const { return tintButton_ || tintKey_; }

    void Update() override;
    // Where `jet`'s stream first meets a collider, following its arc; none within reach.
    static std::optional<glm::vec3> JetLanding(const rs::ParticleSystem& jet, glm::vec3* normal = nullptr);

private:
    void UpdateTint();
    void UpdateAim();
    bool sprayHeld_ = false;
    bool tintButton_ = false;
    bool tintKey_ = false;
    bool tintShown_ = false;
    Ref<GameObject> tintedCar_;
    Ref<GameObject> cuedCar_;
};
