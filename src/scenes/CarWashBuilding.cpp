// The wash building stands east of the forecourt, its bay along +z: customer cars leave the
// road at x = 29, drive north through the shutter into the bay (stopping at z = -1) and out
// through the open back. The player comes in by the side door in the west wall, where the gun
// stand is.
#include "scenes/CarWashBuilding.h"

#include "platform/engine/Engine.h"

#include <memory>
#include <string>

#include "carwash/CarWashBuildingCheck.h"
#include "carwash/CarWashGuide.h"
#include "carwash/CarWashShutterInteractable.h"
#include "carwash/CarWashStationManager.h"
#include "carwash/GamePlayHandler.h"
#include "carwash/JetHitPainter.h"
#include "carwash/Particlehit.h"
#include "carwash/PlayerInfo.h"
#include "carwash/PowerGunWashPutBack.h"
#include "carwash/PowerWasherGunActivator.h"
#include "carwash/UIManager.h"
#include "carwash/WashingControls.h"
#include "core/PersistentDataManager.h"
#include "economy/UI_Manager.h"
#include "misc/DeactivateWithRealTime.h"
#include "misc/DeactivateWithTime.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "controls/characterController.h"
#include "platform/ui/PanelStack.h"
#include "platform/paint/ChangeCounterText.h"
#include "platform/paint/PaintSphere.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/paths/WaypointPath.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilders.h"
#include "scenes/CarWashCars.h"
#include "scenes/GamePlayProps.h"
#include "scenes/HudWidgets.h"
#include "scenes/Tutorial.h"

namespace {

using Props = GamePlayProps;
using W = HudWidgets;

const glm::vec3 kWall{0.80f, 0.86f, 0.92f};
const glm::vec3 kTrim{0.10f, 0.45f, 0.85f};
const glm::vec3 kFloor{0.50f, 0.52f, 0.56f};
const glm::vec3 kGuideColour{0.20f, 0.85f, 1.0f};
// The footprint in world units: x 25 to 33 and z -7 to 5, so 8 wide and 12 deep. kBayX has to stay
// midway between kX0 and kX1, because the floor, roof and building volume are centred on it while
// the walls are set from the edges.
constexpr float kX0 = 25.0f, kX1 = 33.0f, kZ0 = -7.0f, kZ1 = 5.0f, kHeight = 4.2f;
// The opening is 4.6 wide and 3.3 high. BuildShell leaves that hole in both end walls and
// BuildShutter sizes its door from the same values, so they change together.
constexpr float kBayX = 29.0f, kDoorHalf = 2.3f, kDoorHeight = 3.3f;
const glm::vec4 kSignInk{1.0f, 1.0f, 1.0f, 1.0f};
// Where the guide's steps point: the shutter switch and the gun stand, both inside the bay.
const glm::vec3 kSwitchAt{kBayX + kDoorHalf + 0.6f, 1.3f, kZ0 + 0.16f};
const glm::vec3 kStandAt{kX0 + 0.8f, 0.0f, -2.5f};

// Working set passed from step to step while BuildCarWash runs. The pointers start null:
// BuildStand fills gun, BuildWasher fills washer and rigs, and BuildCarWash fills the others
// before the first step. A step that reads a field must run after the one that fills it. The
// struct owns nothing it points at.
struct Wash {
    UI_Manager* hud = nullptr;
    GameObject* player = nullptr;
    rs::PanelStack* panels = nullptr;
    GameObject* environment = nullptr;
    CarWashStationManager* manager = nullptr;
    PowerWasherGunActivator* gun = nullptr;
    GamePlayHandler* handler = nullptr;
    UIManager* screen = nullptr;
    rs::ChangeCounterText* counter = nullptr;
    GameObject* washer = nullptr;
    std::vector<PlayerInfo*> rigs;
};

// Makes the path at the scene root, outside the environment object, so hiding the building does
// not switch the path off with it.
rs::WaypointPath* Path(const std::string& name, std::vector<glm::vec3> points) {
    auto* path = GameObject::Create(name)->AddComponent<rs::WaypointPath>();
    path->points = std::move(points);
    path->cornerRadius = 3.0f;
    return path;
}

rs::ParticleSystem* Particles(const std::string& name, GameObject* parent, glm::vec3 position, glm::vec3 euler) {
    GameObject* o = Props::Place(name, parent, position, euler);
    return o->AddComponent<rs::ParticleSystem>();
}

// Adds a box that detects overlap instead of blocking, so a player can walk into it. The centre is
// in the object's own axes, so a turned object carries its volume round with it.
rs::BoxCollider* Volume(GameObject* o, glm::vec3 size, glm::vec3 centre = glm::vec3(0.0f)) {
    auto* box = o->AddComponent<rs::BoxCollider>();
    box->size = size;
    box->center = centre;
    box->isTrigger = true;
    return box;
}

// Blocks have no holes, so a wall with an opening is made of pieces beside it and a lintel above.
// The ground layers are stepped in height so that they do not flicker against each other: the
// floor's top is at 0.03 and the drain lies from 0.03 to 0.04.
void BuildShell(Wash& w) {
    GameObject* env = w.environment;
    Props::Block("WashFloor", env, {kBayX, 0.015f, (kZ0 + kZ1) * 0.5f}, {kX1 - kX0, 0.03f, kZ1 - kZ0}, kFloor, false);
    Props::Block("Drain", env, {kBayX, 0.035f, -1.0f}, {0.4f, 0.01f, 6.0f}, {0.2f, 0.2f, 0.22f}, false);
    Props::Block("Apron", env, {kBayX, 0.012f, -12.0f}, {6.0f, 0.02f, 10.0f}, {0.55f, 0.55f, 0.55f}, false);
    const float midZ = (kZ0 + kZ1) * 0.5f, len = kZ1 - kZ0;
    Props::Block("EastWall", env, {kX1, kHeight * 0.5f, midZ}, {0.2f, kHeight, len}, kWall);
    // The west wall has the side door for the player, between z = 0.4 and z = 2.2.
    Props::Block("WestWall", env, {kX0, kHeight * 0.5f, (kZ0 + 0.4f) * 0.5f}, {0.2f, kHeight, 0.4f - kZ0}, kWall);
    Props::Block("WestWall", env, {kX0, kHeight * 0.5f, (2.2f + kZ1) * 0.5f}, {0.2f, kHeight, kZ1 - 2.2f}, kWall);
    // Fills the wall above the side door from 2.4 up to 4.2, centred on z = 1.3 and 1.8 long, so
    // it meets the wall pieces at 0.4 and 2.2. A change to the doorway has to be made in all three
    // blocks.
    Props::Block("SideDoorLintel", env, {kX0, (kHeight + 2.4f) * 0.5f, 1.3f}, {0.2f, kHeight - 2.4f, 1.8f}, kWall);
    // Both ends are built alike: half the width is 4, less 2.3 of opening, so side is 1.7. That
    // gives pieces at x 25 to 26.7 and 31.3 to 33, with a lintel from 3.3 to 4.2 between them.
    for (float z : {kZ0, kZ1}) {
        const float side = (kX1 - kX0) * 0.5f - kDoorHalf;
        Props::Block("FrontWall", env, {kX0 + side * 0.5f, kHeight * 0.5f, z}, {side, kHeight, 0.2f}, kWall);
        Props::Block("FrontWall", env, {kX1 - side * 0.5f, kHeight * 0.5f, z}, {side, kHeight, 0.2f}, kWall);
        Props::Block("Lintel", env, {kBayX, (kHeight + kDoorHeight) * 0.5f, z}, {kDoorHalf * 2.0f, kHeight - kDoorHeight, 0.2f}, kWall);
    }
    Props::Block("Roof", env, {kBayX, kHeight + 0.1f, midZ}, {kX1 - kX0 + 0.6f, 0.2f, len + 0.6f}, {0.3f, 0.32f, 0.36f}, false);
    // Named over the shutter for the road, and on the west wall for the forecourt, with the
    // player's way in marked over the side door.
    Props::Block("Sign", env, {kBayX, kHeight - 0.1f, kZ0 - 0.15f}, {4.0f, 0.6f, 0.08f}, kTrim, false);
    // The lettering stands 0.01 in front of the board, whose face is at z = -7.19, because at
    // equal depth the two would flicker. The west sign and the door plate keep the same gap along
    // x.
    Props::WorldText("SignText", env, {kBayX, kHeight - 0.1f, kZ0 - 0.2f}, 180.0f, {3.8f, 0.55f}, "CAR WASH", 44.0f, kSignInk);
    Props::Block("WestSign", env, {kX0 - 0.14f, 3.35f, -2.2f}, {0.08f, 0.9f, 5.0f}, kTrim, false);
    Props::WorldText("WestSignText", env, {kX0 - 0.19f, 3.35f, -2.2f}, -90.0f, {4.8f, 0.85f}, "CAR WASH", 70.0f, kSignInk);
    Props::Block("DoorPlate", env, {kX0 - 0.13f, 2.7f, 1.3f}, {0.06f, 0.42f, 1.7f}, {0.12f, 0.13f, 0.16f}, false);
    Props::WorldText("DoorPlateText", env, {kX0 - 0.17f, 2.7f, 1.3f}, -90.0f, {1.6f, 0.4f}, "WAY IN", 30.0f,
                     {1.0f, 0.85f, 0.2f, 1.0f});
    Props::Shape("BayLight", env, rs::MeshData::Box({0.4f, 0.05f, 8.0f}), Props::Paint({1.0f, 1.0f, 0.95f}, 1.0f),
             {kBayX, kHeight - 0.03f, midZ});
}

// The animator sits on the fixed parent and moves the child door, so the parent stays put at the
// foot of the opening. The manager is given the same animator at the end, so w.manager must be set
// before this runs.
void BuildShutter(Wash& w) {
    GameObject* shutter = Props::Place("shutter", w.environment, {kBayX, 0.0f, kZ0});
    auto* animator = shutter->AddComponent<rs::Animator>();
    GameObject* door = Props::Block("ShutterDoor", shutter, {0.0f, kDoorHeight * 0.5f, 0.0f}, {kDoorHalf * 2.0f, kDoorHeight, 0.12f},
                                {0.72f, 0.74f, 0.78f});
    door->AddComponent<rs::Rigidbody>()->isKinematic = true;
    // Ribs every 0.3 up the door. Heights count from the floor but the door's origin is at its
    // middle, so half its height is taken off: the rib at 0.3 lands at local -1.35. Being 0.14
    // deep against 0.12, they stand out 0.01 on both faces.
    for (float y = 0.3f; y < kDoorHeight; y += 0.3f)
        Props::Shape("Slat", door, rs::MeshData::Box({kDoorHalf * 2.0f, 0.03f, 0.14f}), Props::Paint({0.55f, 0.57f, 0.6f}),
                 {0.0f, y - kDoorHeight * 0.5f, 0.0f});
    animator->AddBool("Open", false);
    // Read as the local position of the door's centre, 3.3 * 1.5 - 0.1 is 4.85, which puts the
    // lower edge at 3.2, just under the lintel at 3.3.
    animator->AddMove("Open", door->transform(), {0.0f, kDoorHeight * 1.5f - 0.1f, 0.0f}, 2.0f);

    // The switch beside the opening, inside the bay; it works the shutter in both states.
    GameObject* control = Props::Place("CarWashShutter", w.environment, kSwitchAt, {0.0f, 180.0f, 0.0f});
    Props::Shape("Box", control, rs::MeshData::Box({0.35f, 0.5f, 0.12f}), Props::Paint({0.25f, 0.27f, 0.3f}), glm::vec3(0.0f));
    // The switch is turned by 180 degrees, so its local -z looks into the bay. That is why the
    // button has a negative z: it stands out of the box's face at -0.06.
    Props::Shape("Button", control, rs::MeshData::Box({0.14f, 0.14f, 0.05f}), Props::Paint({0.1f, 0.9f, 0.3f}, 0.8f),
             {0.0f, 0.08f, -0.07f});
    // A generous target: the box is small and looks nearer than it is, so the volume stands
    // out into the bay (local -z) and the switch answers from a step further off.
    Volume(control, {1.6f, 1.6f, 1.4f}, {0.0f, 0.0f, -0.4f});
    auto* use = control->AddComponent<CarWashShutterInteractable>();
    use->interactionString = "Open Shutter";
    auto* sound = control->AddComponent<rs::AudioSource>();
    sound->playOnAwake = false;
    sound->clip = rs::Audio::Of(Engine::Current()).Clip("shutter_rolling");
    use->shutterSound = sound;
    w.manager->shutter = animator;
}

// Confetti over the building, the first time the service opens.
GameObject* BuildCelebration(Wash& w) {
    GameObject* party = Props::Place("CelebrationsOnOpening", w.environment, {kBayX, kHeight + 0.5f, kZ0 - 1.0f});
    const glm::vec4 colours[] = {{1.0f, 0.85f, 0.1f, 1.0f}, {0.2f, 0.8f, 1.0f, 1.0f}, {1.0f, 0.3f, 0.5f, 1.0f}, {0.4f, 1.0f, 0.4f, 1.0f}};
    // The index spaces the emitters at x -2.25, -0.75, 0.75 and 2.25 and also picks the colour, so
    // the loop must not run past the four entries of colours.
    for (int i = 0; i < 4; ++i) {
        rs::ParticleSystem* s = Particles("Confetti", party, {static_cast<float>(i) * 1.5f - 2.25f, 0.0f, 0.0f}, {90.0f, 0.0f, 0.0f});
        s->playOnAwake = true;
        s->emissionRate = 40.0f;
        s->speed = 7.0f;
        s->speedJitter = 0.3f;
        s->spreadAngle = 70.0f;
        s->lifetime = 2.0f;
        s->gravity = {0.0f, -5.0f, 0.0f};
        s->startSize = s->endSize = 0.12f;
        s->startColour = colours[i];
        // The end colour is the same hue at zero alpha, so the confetti fades away over its two
        // seconds instead of vanishing at once.
        s->endColour = glm::vec4(glm::vec3(colours[i]), 0.0f);
    }
    party->AddComponent<DeactivateWithTime>()->Timer = 6;
    auto* cheer = party->AddComponent<rs::AudioSource>();
    cheer->clip = rs::Audio::Of(Engine::Current()).Clip("celebration");
    cheer->playOnAwake = true;
    // Left switched off with its emitters and cheer set to play on waking, so activating this one
    // object starts the whole show. The timer of 6 is there to switch it off again.
    party->SetActive(false);
    return party;
}

void BuildBay(Wash& w) {
    CarWashStationManager& m = *w.manager;
    for (const CarWashCarDesign& design : CarWashCars::Designs()) m.cars.push_back(CarWashCars::Make(design));
    // This point is 12 east of the first path point. A car's front is its -z side, so the quarter
    // turn faces it west, along the road towards the path.
    m.CarSpawnPosition = &Props::Place("CarSpawnPosition", nullptr, {72.0f, 0.0f, -17.5f}, {0.0f, 90.0f, 0.0f})->transform();
    // The last point is the stopping place, midway along the bay. The point before it has the same
    // x, which gives the car room to straighten out before the shutter at z = -7.
    m.carEnterPath = Path("carWashEnterPath", {{60.0f, 0.0f, -17.5f}, {34.0f, 0.0f, -17.5f}, {kBayX, 0.0f, -12.0f}, {kBayX, 0.0f, -1.0f}});
    // The way out begins 4 beyond the back wall on the bay's centre line, so the run from the
    // stopping place goes straight through the rear opening before it bends east.
    m.carExitPath = Path("carWashExitPath", {{kBayX, 0.0f, 9.0f}, {33.0f, 0.0f, 14.0f}, {78.0f, 0.0f, 14.0f}});
    m.CelebrationsOnOpening = BuildCelebration(w);
}

// Builds the post with the gun on show, the put-back zone and the volume over the whole building,
// and ties them to one PowerWasherGunActivator. It fills w.gun, which BuildWasher, BuildGuide and
// BuildWashingHud read afterwards.
void BuildStand(Wash& w) {
    GameObject* env = w.environment;
    const glm::vec3 at = kStandAt;
    GameObject* stand = Props::Place("PowerWasherGunStand", env, at);
    Props::Shape("Post", stand, rs::MeshData::Box({0.3f, 1.1f, 0.5f}), Props::Paint({0.9f, 0.75f, 0.1f}), {0.0f, 0.55f, 0.0f});
    Props::Shape("Washer", stand, rs::MeshData::RoundedBox({0.7f, 0.6f, 0.5f}, 0.08f), Props::Paint(kTrim), {0.0f, 0.3f, 0.7f});
    GameObject* dummy = Props::Place("DummyGun", stand, {0.0f, 1.2f, 0.0f}, {0.0f, 90.0f, 0.0f});
    Props::Shape("Grip", dummy, rs::MeshData::Box({0.08f, 0.2f, 0.1f}), Props::Paint({0.1f, 0.1f, 0.12f}), {0.0f, -0.05f, 0.1f});
    Props::Shape("Lance", dummy, rs::MeshData::Cylinder(0.025f, 0.6f, 8), Props::Paint({0.85f, 0.2f, 0.1f}), {0.0f, 0.04f, -0.15f},
             {90.0f, 0.0f, 0.0f});
    Volume(stand, {0.8f, 1.6f, 0.8f}, {0.0f, 0.8f, 0.0f});
    auto* gun = stand->AddComponent<PowerWasherGunActivator>();
    gun->interactionString = "Take the water gun";
    gun->ZellInteractionManager = w.player;
    gun->ZELL_Player = w.player;
    gun->DummyGun = dummy;
    w.gun = gun;

    // The zone covers x 25.2 to 27.6 and z -3.8 to -1.2, which takes in the post at x = 25.8.
    // Since it overlaps the stand's own volume it starts switched off, and the activator is given
    // a reference to it.
    GameObject* putBack = Props::Place("PutBack", env, at + glm::vec3(0.6f, 0.0f, 0.0f));
    Volume(putBack, {2.4f, 2.6f, 2.6f}, {0.0f, 1.3f, 0.0f});
    putBack->AddComponent<PowerGunWashPutBack>()->gun = gun;
    Props::Shape("Ring", putBack, rs::MeshData::Cylinder(1.1f, 0.02f, 28), Props::Paint({0.2f, 0.9f, 0.4f}, 0.6f), {0.0f, 0.03f, 0.0f});
    putBack->SetActive(false);
    gun->PutBack = putBack;

    GameObject* building = Props::Place("CarWashBuildingCheck", env, {kBayX, 2.0f, (kZ0 + kZ1) * 0.5f});
    Volume(building, {kX1 - kX0, 4.0f, kZ1 - kZ0});
    building->AddComponent<CarWashBuildingCheck>()->activator = gun;
}

// A beacon over a target: a glowing cone pointing down and a caption above it, stood off
// into the bay by `captionOffset` so that, turned to the player, it clears the walls.
CarWashGuide::Step GuideStep(GameObject* parent, const std::string& name, const std::vector<glm::vec3>& route,
                             glm::vec3 target, const std::string& caption, glm::vec3 captionOffset) {
    CarWashGuide::Step step;
    step.path = GuidePath(name + "Path", parent, route, 1.6f);
    GameObject* beacon = Props::Place(name + "Beacon", parent, target);
    // Cone and caption hang from this inner object, so it can move up and down while the beacon
    // itself stays fixed on the target.
    GameObject* floater = Props::Place("Float", beacon, glm::vec3(0.0f));
    rs::MeshData cone = rs::MeshData::Cylinder(0.22f, 0.45f, 16);
    // Makes a pointer out of a cylinder by drawing in the lower ring: a radius of 0.22 becomes
    // 0.011. Stopping short of zero leaves the triangles at the tip some area, without which they
    // would have no normal.
    for (rs::Vertex& v : cone.vertices)
        if (v.position.y < 0.0f) v.position.x *= 0.05f, v.position.z *= 0.05f;
    cone.RecalculateNormals();
    auto glow = Props::Paint(kGuideColour, 1.0f);
    glow->unlit = true;
    // It bobs: as a caster it would have the sun's shadow map redrawn every frame.
    Props::Shape("Cone", floater, cone, glow, {0.0f, 0.3f, 0.0f})->GetComponent<rs::MeshRenderer>()->castShadows = false;
    // WorldText hands back the text component, and the chain climbs to the parent of the object
    // that holds it, so step.caption is the object one level above the text.
    step.caption = Props::WorldText("Caption", floater, captionOffset, 0.0f, {2.0f, 0.36f}, caption, 26.0f,
                                    {1.0f, 1.0f, 1.0f, 1.0f})
                       ->gameObject()
                       .transform()
                       .parent()
                       ->gameObject();
    step.beacon = beacon;
    step.floater = floater;
    return step;
}

// Lays the trail in two steps, first to the shutter switch and then to the gun stand. It needs
// w.gun, so BuildStand must have run. Everything hangs under the environment and is hidden along
// with the building.
void BuildGuide(Wash& w) {
    GameObject* guide = Props::Place("CarWashGuide", w.environment, glm::vec3(0.0f));
    auto* g = guide->AddComponent<CarWashGuide>();
    g->gun = w.gun;
    g->viewer = &w.player->transform();
    // From the computer out of the mart's door, across the forecourt to the side door, then through the bay.
    const float y = 0.05f;
    // The points at x 21.5 and 25.6 share z = 1.3, the middle of the side door, so the trail
    // enters square to the wall. A height of 0.05 keeps the route above the floor and the drain it
    // crosses.
    g->toSwitch = GuideStep(guide, "ToSwitch",
                            {{5.4f, y, 13.4f}, {5.0f, y, 14.9f}, {2.6f, y, 14.9f}, {0.0f, y, 10.2f}, {0.0f, y, 7.0f}, {10.0f, y, 4.5f}, {21.5f, y, 1.3f}, {kX0 + 0.6f, y, 1.3f},
                             {kX0 + 2.5f, y, -1.0f}, {kSwitchAt.x - 0.6f, y, kSwitchAt.z + 1.6f}},
                            kSwitchAt + glm::vec3(0.0f, 0.4f, 0.0f), "OPEN SHUTTER", {-0.9f, 0.6f, 1.0f});
    // Begins at the point where the first route ends (x 31.3, z -5.24), so the trail carries on
    // from the switch. The two expressions have to stay equal.
    g->toStand = GuideStep(guide, "ToStand",
                           {{kSwitchAt.x - 0.6f, y, kSwitchAt.z + 1.6f}, {kX0 + 2.5f, y, -3.6f}, {kStandAt.x + 0.9f, y, kStandAt.z}},
                           kStandAt + glm::vec3(0.0f, 1.4f, 0.0f), "TAKE THE GUN", {1.0f, 0.65f, 0.0f});
    g->toStand.path->SetActive(false);
    g->toStand.beacon->SetActive(false);
}

// A small puff of spray: 30 drops a second living 0.35 s means about ten in the air at a time,
// growing from 0.05 to 0.14 as they fade out.
rs::ParticleSystem* Splash(const std::string& name, GameObject* parent) {
    rs::ParticleSystem* s = Particles(name, parent, glm::vec3(0.0f), {90.0f, 0.0f, 0.0f});
    s->emissionRate = 30.0f;
    s->speed = 2.2f;
    s->speedJitter = 0.5f;
    s->spreadAngle = 140.0f;
    s->lifetime = 0.35f;
    s->gravity = {0.0f, -6.0f, 0.0f};
    s->startSize = 0.05f;
    s->endSize = 0.14f;
    s->startColour = {0.92f, 0.97f, 1.0f, 0.85f};
    s->endColour = {0.85f, 0.93f, 1.0f, 0.0f};
    return s;
}

}  // namespace

// Assembles a gun in the camera's own space, to the right, below and ahead of the eye (forward is
// -z), so it follows the view. The PlayerInfo it returns gathers the brush, jet, hit sensor and
// nozzle; the splashes are reached through the hit sensor.
PlayerInfo* BuildRig(const std::string& name, GameObject* camera, glm::vec3 colour, float jetSpeed, float brushRadius) {
    GameObject* rig = Props::Place(name, camera, {0.22f, -0.28f, -0.35f});
    Props::Shape("Grip", rig, rs::MeshData::Box({0.07f, 0.16f, 0.09f}), Props::Paint({0.1f, 0.1f, 0.12f}), {0.0f, -0.06f, 0.05f});
    Props::Shape("Lance", rig, rs::MeshData::Cylinder(0.022f, 0.5f, 8), Props::Paint(colour), {0.0f, 0.0f, -0.22f}, {90.0f, 0.0f, 0.0f});
    auto* info = rig->AddComponent<PlayerInfo>();
    auto* hit = rig->AddComponent<Particlehit>();
    hit->SensorLenght = 7.0f;

    // The nozzle's -90 and the jet's +90 about x cancel out, so the jet keeps the rig's own axes.
    // The nozzle's y axis meanwhile lies along the lance, so a turn about it rolls the flat fan
    // from level to upright.
    GameObject* nozzle = Props::Place("GunParticle", rig, {0.0f, 0.0f, -0.48f}, {-90.0f, 0.0f, 0.0f});
    rs::ParticleSystem* jet = Particles("WaterJet", nozzle, glm::vec3(0.0f), {90.0f, 0.0f, 0.0f});
    // A flat fan: the object's x scale is the jet width the width buttons set.
    jet->transform().localScale = {1.0f, 0.12f, 1.0f};
    jet->emissionRate = 110.0f;
    jet->speed = jetSpeed;
    jet->speedJitter = 0.08f;
    jet->spreadAngle = 34.0f;
    jet->lifetime = 0.9f;
    // 110 drops a second living 0.9 s is about 99 alive at once, so the cap of 220 leaves room to
    // spare; a higher rate or longer life has to be checked against it.
    jet->maxParticles = 220;
    jet->startSize = 0.035f;
    jet->endSize = 0.13f;
    jet->startColour = {0.80f, 0.92f, 1.0f, 0.75f};
    jet->endColour = {0.85f, 0.95f, 1.0f, 0.15f};
    // Without collisions the drops would pass through the car and give JetHitPainter, added to
    // this same object below, no hits to paint from.
    jet->collide = true;
    auto* brush = jet->gameObject().AddComponent<rs::PaintSphere>();
    brush->blendMode = rs::PaintBlendMode::ReplaceCustom;
    brush->radius = brushRadius;
    brush->hardness = 0.7f;
    jet->gameObject().AddComponent<JetHitPainter>()->brush = brush;

    // Each pass fills the first empty slot, so the objects land in Raycastobj1, 2 and 3 in that
    // order. This relies on the three fields starting out empty.
    for (const char* sensor : {"Raycastobj1", "Raycastobj2", "Raycastobj3"}) {
        GameObject* o = Props::Place(sensor, rig, {0.0f, 0.0f, -0.5f});
        if (!hit->Raycastobj1) hit->Raycastobj1 = o;
        else if (!hit->Raycastobj2) hit->Raycastobj2 = o;
        else hit->Raycastobj3 = o;
    }
    // The splashes live at the scene root and not under the rig, so they do not swing with the
    // camera, and switching the rig off does not switch them off.
    GameObject* splashes = GameObject::Create(name + "Splashes");
    // The sensor has twelve separate fields instead of a list, so their addresses are gathered
    // here for the loop to fill. The loop's bound must match the number of entries.
    Ref<rs::ParticleSystem>* parts[] = {&hit->part, &hit->part2, &hit->part3, &hit->part4, &hit->part5, &hit->part6,
                                        &hit->part7, &hit->part8, &hit->part9, &hit->part10, &hit->part11, &hit->part12};
    for (std::size_t i = 0; i < 12; ++i) {
        *parts[i] = Splash(i == 0 ? "Splash" : "Splash (" + std::to_string(i) + ")", splashes);
        (*parts[i])->gameObject().SetActive(false);
    }

    info->paintType = brush;
    info->particles = jet;
    info->particleHit = hit;
    info->GunParticle = nozzle;
    return info;
}

namespace {

// Builds a second first-person body for washing, with its own camera and both gun rigs. It writes
// to w.gun and w.handler, so BuildStand has to come first, and it fills w.washer and w.rigs.
void BuildWasher(Wash& w) {
    GameObject* root = Props::Place("PowerWasherPlayer", nullptr, glm::vec3(0.0f));
    GameObject* walker = Props::Place("PowerWasherController", root, glm::vec3(0.0f));
    walker->tag = "Player";
    auto* body = walker->AddComponent<rs::CharacterController>();
    body->radius = 0.35f;
    body->height = 1.8f;
    // Half the height, which puts the foot of the capsule at the object's origin: 0.9 - 1.8 / 2 =
    // 0.
    body->center = {0.0f, 0.9f, 0.0f};
    GameObject* camera = Props::Place("PowerWasherCamera", walker, {0.0f, 1.6f, 0.0f});
    camera->AddComponent<rs::Camera>()->depth = 2.0f;
    auto* fp = walker->AddComponent<characterController>();
    fp->playerCamera = camera->GetComponent<rs::Camera>();
    fp->cameraTransform = &camera->transform();
    fp->panels = w.panels;
    // Slower than the walker: a washer steps round a car. Same stick, look field and mouse.
    fp->walkingSpeed = 3.0f;
    fp->runningSpeed = 5.0f;
    // The controls are taken over once, at build time, so replacing the walker's stick later does
    // not reach the washer through here. A player without a characterController is allowed for:
    // the washer then keeps its default values.
    if (auto* zell = w.player->GetComponent<characterController>()) {
        fp->fixedJoystick = zell->fixedJoystick;
        fp->fixedTouch = zell->fixedTouch;
        fp->mouseSensitivity = zell->mouseSensitivity;
    }
    w.rigs.push_back(BuildRig("WaterGun", camera, {0.85f, 0.2f, 0.1f}, 13.0f, 0.16f));
    w.rigs.push_back(BuildRig("WaterGunPro", camera, {0.2f, 0.25f, 0.9f}, 16.0f, 0.22f));

    GameObject* audio = GameObject::Create("WaterGunAudio", walker);
    auto* jetSound = audio->AddComponent<rs::AudioSource>();
    jetSound->playOnAwake = false;
    jetSound->loop = true;
    jetSound->clip = rs::Audio::Of(Engine::Current()).Clip("water_jet_loop");
    w.handler->WaterGunAudio = jetSound;
    // Switching off the root takes the body, camera, guns and sound with it, so the washer's view
    // and controls stay out of play until the root is activated.
    root->SetActive(false);
    w.washer = root;
    w.gun->PowerWasherPlayer = root;
}

// Fills the station HUD's existing PowerWashUI and joins its buttons to the handler, the screen
// and the activator. The callbacks take w.gun, w.manager and w.counter as they are now, so all
// three must be set.
void BuildWashingHud(Wash& w) {
    GameObject* ui = w.hud->PowerWashUI.get();
    UIManager& screen = *w.screen;
    GamePlayHandler& handler = *w.handler;

    // The washing controls sit low and to the sides, clear of the banner strip at the top.
    rs::Button* wash = W::Button("WashButton", ui, {1.0f, 0.0f}, {-60.0f, 300.0f}, {260.0f, 260.0f}, "", W::kGold);
    wash->onClick.push_back([h = Ref<GamePlayHandler>(&handler)] { h->WashButtonPressed(); });
    // The marker: the button's first child, shown while the jet runs.
    GameObject* marker = &rs::ui::CreatePanel("Marker", &wash->gameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {230.0f, 230.0f},
                                              {0.2f, 0.85f, 1.0f, 0.9f}, 115.0f)->gameObject();
    marker->SetActive(false);
    // Added after the marker, which keeps the marker the first child and lets the word draw on top
    // of it.
    W::Label("Caption", &wash->gameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {240.0f, 90.0f}, "WASH", 48.0f)->bold = true;
    handler.WashButton = &wash->gameObject();

    struct Width {
        const char* name;
        const char* caption;
        void (UIManager::*op)();
    };
    const Width widths[] = {{"WaterMode", "1 WIDE", &UIManager::WaterMode},
                            {"Watermode1", "2", &UIManager::Watermode1},
                            {"Watermode2", "3", &UIManager::Watermode2},
                            {"Watermode3", "4 NARROW", &UIManager::Watermode3}};
    // The buttons sit evenly about the middle, at x -315, -105, 105 and 315. A step of 210 with a
    // width of 190 leaves gaps of 20.
    for (int i = 0; i < 4; ++i) {
        rs::Button* b = W::Button(widths[i].name, ui, {0.5f, 0.0f}, {static_cast<float>(i) * 210.0f - 315.0f, 20.0f},
                                  {190.0f, 80.0f}, widths[i].caption, W::kButton, 28.0f);
        // The method pointer is copied into the lambda because widths is gone once this function
        // returns, long before the button is pressed.
        b->onClick.push_back([s = Ref<UIManager>(&screen), op = widths[i].op] { ((*s).*op)(); });
    }
    W::Button("Gunrotate", ui, {1.0f, 0.0f}, {-400.0f, 300.0f}, {150.0f, 150.0f}, "ROTATE", W::kButton, 26.0f)
        ->onClick.push_back([s = Ref<UIManager>(&screen)] { s->Gunrotate(); });

    auto* controls = ui->AddComponent<WashingControls>();
    controls->activator = w.gun;
    controls->counter = w.counter;
    W::Button("ToggleDirtTint", ui, {1.0f, 0.0f}, {-400.0f, 470.0f}, {150.0f, 90.0f}, "DIRT", W::kButton, 26.0f)
        ->onClick.push_back([c = Ref<WashingControls>(controls)] { c->ToggleDirtTint(); });
    // Above the wash button even while it is grown.
    controls->percentLabel = W::Label("CleanPercent", ui, {1.0f, 0.0f}, {-60.0f, 650.0f}, {420.0f, 70.0f}, "", 44.0f);
    controls->percentLabel->bold = true;
    GameObject* cue = &rs::ui::CreatePanel("CleanEnoughCue", ui, {0.5f, 0.5f}, {0.0f, 200.0f}, {640.0f, 110.0f},
                                           {0.1f, 0.55f, 0.2f, 0.92f}, 20.0f)->gameObject();
    W::Label("Text", cue, {0.5f, 0.5f}, {0.0f, 0.0f}, {620.0f, 100.0f}, "Clean enough! Press Done", 42.0f)->bold = true;
    // The timer hides the panel after 2, so showing the cue needs no matching call to take it
    // down.
    cue->AddComponent<DeactivateWithTime>()->Timer = 2;
    cue->SetActive(false);
    controls->cleanCue = cue;
    // On the washing canvas's root, so the cue's own switching off does not cut it short.
    controls->cueSound = ui->AddComponent<rs::AudioSource>();
    controls->cueSound->playOnAwake = false;
    controls->cueSound->clip = rs::Audio::Of(Engine::Current()).Clip("celebration");

    // The cover over each swap of player and washer lifts by itself, on whichever HUD is up.
    w.hud->BlackOut->AddComponent<DeactivateWithRealTime>();

    // Where the jet lands.
    GameObject* aim = Props::Shape("JetAim", nullptr, rs::MeshData::Sphere(0.06f, 12, 8), Props::Paint({1.0f, 0.9f, 0.1f}, 1.0f),
                               glm::vec3(0.0f));
    // Hidden and without a parent, since it marks a point in the world and not a place on the HUD.
    aim->SetActive(false);
    controls->aimMarker = aim;

    // Pausing, music and Home while washing are the station's pause menu (Escape, pad Start,
    // its II button); UIManager's own pause panel serves scenes without one.
    screen.GamePlayButtons = {&wash->gameObject()};

    // The station HUD's own washing buttons.
    w.hud->CarWashCompleteButton->GetComponent<rs::Button>()->onClick.push_back(
        [m = Ref<CarWashStationManager>(w.manager)] { m->CarWashCompleteButtonPressed(); });
    w.hud->PowerGunPutBackButton->GetComponent<rs::Button>()->onClick.push_back(
        [g = Ref<PowerWasherGunActivator>(w.gun)] { g->GunPutBack(); });
}

}  // namespace

// Creates the shared objects, then runs the steps in the order they depend on each other: the
// stand makes the activator, the washer hangs on it, and the guide and HUD refer to it.
void BuildCarWash(UI_Manager& hud, GameObject& player, rs::PanelStack* panels) {
    Wash w;
    w.panels = panels;
    w.hud = &hud;
    w.player = &player;
    w.environment = GameObject::Create("CarWashEnvironment");
    w.manager = GameObject::Create("CarWashStationManager")->AddComponent<CarWashStationManager>();
    w.manager->CarWashEnvironment = w.environment;
    w.counter = GameObject::Create("changeCounter")->AddComponent<rs::ChangeCounterText>();
    w.manager->changeCounter = w.counter;
    w.handler = GameObject::Create("GamePlayHandler")->AddComponent<GamePlayHandler>();
    w.screen = GameObject::Create("UIManager")->AddComponent<UIManager>();
    // The handler and the screen share one GameData, so a change made through one is seen by the
    // other. With no PersistentDataManager a fresh one is made, and the scene still builds.
    std::shared_ptr<GameData> data =
        PersistentDataManager::instance ? PersistentDataManager::instance->gameData : std::make_shared<GameData>();
    w.handler->Gdata = data;
    w.screen->Gdata = data;

    BuildShell(w);
    BuildShutter(w);
    BuildBay(w);
    BuildStand(w);
    BuildWasher(w);
    BuildGuide(w);
    // The handler's list must be filled before Rig() is asked for the chosen gun. It keeps the
    // order of BuildWasher: WaterGun first, WaterGunPro second.
    for (PlayerInfo* rig : w.rigs) w.handler->Player.emplace_back(&rig->gameObject());
    // Only the chosen rig is in the washer's hands.
    PlayerInfo* chosen = w.handler->Rig();
    // Comparing with the chosen rig switches it on and the other off in one pass. If Rig()
    // returned null, both would be off.
    for (PlayerInfo* rig : w.rigs) rig->gameObject().SetActive(rig == chosen);
    BuildWashingHud(w);
    // The business shows once bought (the computer's purchase shows it too).
    w.environment->SetActive(PlayerPrefs::GetInt("CarWashOpened") == 1);
}
