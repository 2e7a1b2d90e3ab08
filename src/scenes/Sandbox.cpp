/*
 * Assembles a playable test level entirely in code: static blocks, a door, moving traffic, two
 * walkers, a car and a small HUD. Block gives an object its collider and mesh, Solid adds a
 * navmesh obstacle, and Slope turns a Solid into a ramp between two points. The builders share no
 * variables, but their order counts: the sample HUD looks up the loop box by name, so the traffic
 * has to be built first. The keyboard walker and the car are wired completely and then switched
 * off.
 */
#include "scenes/Sandbox.h"

#include <cmath>

#include "controls/CamMovement.h"
#include "controls/CarControl.h"
#include "controls/FixedTouchField.h"
#include "controls/MoveableObject.h"
#include "controls/Movement.h"
#include "controls/characterController.h"
#include "platform/anim/Animator.h"
#include "audio/clips/GameClips.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/FixedJoystick.h"
#include "platform/input/PointerArea.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavObstacle.h"
#include "platform/nav/NavWalkable.h"
#include "platform/paths/PathMover.h"
#include "platform/paths/WaypointPath.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FillImage.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiBuilders.h"
#include "platform/vehicles/CarDriver.h"
#include "scenes/SandboxPatrol.h"
#include "scenes/TouchControls.h"

namespace {

// A layer index, not a mask: the keyboard walker turns it into the bit 1 << 8 = 256. A new surface
// that this walker should stand on needs this layer, or its ground mask will not match it.
constexpr int kGroundLayer = 8;
const glm::vec4 kFloor{0.42f, 0.48f, 0.40f, 1.0f};
const glm::vec4 kWall{0.78f, 0.76f, 0.72f, 1.0f};
const glm::vec4 kStep{0.86f, 0.56f, 0.26f, 1.0f};
const glm::vec4 kLedge{0.38f, 0.52f, 0.72f, 1.0f};
const glm::vec4 kDoor{0.55f, 0.36f, 0.22f, 1.0f};
const glm::vec4 kMoving{0.82f, 0.24f, 0.22f, 1.0f};
const glm::vec4 kPerson{0.93f, 0.80f, 0.30f, 1.0f};

// Takes the mesh by value so the offset can be baked into its own copy of the vertices. The offset
// is for objects whose origin is not their middle: a capsule 1.8 tall raised by 0.9 stands with
// its feet at the origin.
void Paint(GameObject* o, MeshData mesh, glm::vec4 colour, glm::vec3 offset = glm::vec3(0.0f)) {
    for (auto& v : mesh.vertices) v.position += offset;
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = Mesh::Create(std::move(mesh), o->name);
    r->GetMaterial().SetBaseColor(colour);
}

// The position is the box's centre in the parent's space, and collider and mesh share one size. A
// block 1 high that should have its top at floor level therefore sits at y = -0.5, as the ground
// does.
GameObject* Block(const std::string& name, glm::vec3 position, glm::vec3 size, glm::vec4 colour,
                  GameObject* parent = nullptr) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().localPosition = position;
    o->AddComponent<BoxCollider>()->size = size;
    Paint(o, MeshData::Box(size), colour);
    return o;
}

// A block the passers-by walk around.
GameObject* Solid(const std::string& name, glm::vec3 position, glm::vec3 size, glm::vec4 colour,
                  GameObject* parent = nullptr) {
    GameObject* o = Block(name, position, size, colour, parent);
    // The obstacle repeats the block's size. Ground, door leaf and loop box are made with Block
    // instead, so they do not count as obstacles for the agents.
    o->AddComponent<NavObstacle>()->size = size;
    return o;
}

// A slab whose top face runs from `low` to `high` (centre line), `width` across.
GameObject* Slope(const std::string& name, glm::vec3 low, glm::vec3 high, float width) {
    constexpr float kThickness = 0.2f;
    // The two ends must differ, since the length divides below. For the ledge's slope the run is
    // (0, 2, -6): length about 6.32, heading 0 and climb asin(2 / 6.32), about 18.4 degrees.
    const glm::vec3 run = high - low;
    const float length = glm::length(run);
    // Tipping the slab's -Z end up by the climb angle, after turning -Z toward the top.
    const float heading = std::atan2(-run.x, -run.z);
    const float climb = std::asin(run.y / length);
    // The right-hand factor acts first: the slab tips about its X axis and is then turned about
    // the vertical, so the tilt follows the climb for any heading.
    const glm::quat rotation = glm::angleAxis(heading, glm::vec3(0, 1, 0)) * glm::angleAxis(climb, glm::vec3(1, 0, 0));
    // Moves the centre half a thickness down along the slab's own normal, so the top face and not
    // the middle of the slab passes through both end points.
    const glm::vec3 centre = 0.5f * (low + high) - rotation * glm::vec3(0, 0.5f * kThickness, 0);
    GameObject* o = Solid(name, centre, {width, kThickness, length}, kLedge);
    o->transform().localRotation = rotation;
    o->layer = kGroundLayer;
    return o;
}

void BuildLevel() {
    // The top face lies at y = 0, the level the other heights are measured from. The walls' inner
    // faces stand at 20, the floor's edge, and their length of 42 closes the corners.
    GameObject* ground = Block("Ground", {0, -0.5f, 0}, {40, 1, 40}, kFloor);
    ground->layer = kGroundLayer;
    ground->AddComponent<NavWalkable>()->size = {40, 1, 40};
    Solid("WallNorth", {0, 1.5f, -20.5f}, {42, 3, 1}, kWall);
    Solid("WallSouth", {0, 1.5f, 20.5f}, {42, 3, 1}, kWall);
    Solid("WallEast", {20.5f, 1.5f, 0}, {1, 3, 42}, kWall);
    Solid("WallWest", {-20.5f, 1.5f, 0}, {1, 3, 42}, kWall);

    Solid("LowStep", {-6, 0.1f, -4}, {3, 0.2f, 3}, kStep)->layer = kGroundLayer;   // walked onto
    Solid("HighStep", {-10, 0.25f, -4}, {3, 0.5f, 3}, kStep)->layer = kGroundLayer;  // jumped onto
    GameObject* ramp = Solid("Ramp", {6, 0.0f, -4}, {3, 0.2f, 8}, kStep);
    ramp->layer = kGroundLayer;
    // The slab is centred at floor height, so the tilt sinks its +Z half into the ground and lifts
    // the -Z end by about 4 * sin(20 degrees) = 1.37.
    ramp->transform().localRotation = glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0));

    // A 2 m ledge, higher than the walkers' step, so walking off its edge is a fall.
    Solid("Ledge", {13, 1, 7}, {6, 2, 6}, kLedge)->layer = kGroundLayer;
    Slope("LedgeSlope", {13, 0, 16}, {13, 2, 10}, 3);
}

// A doorway in a short wall; the trigger fills the approach and the leaf swings open.
void BuildDoor() {
    GameObject* door = GameObject::Create("Door");
    door->transform().localPosition = {0, 0, -12};
    // Each wall piece is 4 wide and centred 3 from the middle, which leaves a gap from -1 to 1 for
    // the leaf.
    Solid("DoorWallLeft", {-3, 1.5f, 0}, {4, 3, 0.3f}, kWall, door);
    Solid("DoorWallRight", {3, 1.5f, 0}, {4, 3, 0.3f}, kWall, door);
    // An empty pivot on the gap's left edge. The leaf hangs 1 to its side, half its width, so
    // turning the pivot swings the leaf about its edge and not about its middle.
    GameObject* hinge = GameObject::Create("DoorHinge", door);
    hinge->transform().localPosition = {-1, 0, 0};
    Block("DoorLeaf", {1, 1.25f, 0}, {2, 2.5f, 0.1f}, kDoor, hinge);
    auto* anim = door->AddComponent<Animator>();
    // Both clips drive the same hinge, 100 degrees one way or the other, so the leaf can open in
    // either direction.
    anim->AddRotation("isOpen_Obj_1", hinge->transform(), glm::vec3(0, 100, 0), 0.8f);
    anim->AddRotation("OpenFromOutside", hinge->transform(), glm::vec3(0, -100, 0), 0.8f);
    auto* zone = door->AddComponent<BoxCollider>();
    zone->isTrigger = true;
    // The zone reaches from the wall 3 out on the +Z side only, world z from -12 to -9, which is
    // the side the player starts on.
    zone->center = {0, 1.25f, 1.5f};
    zone->size = {2, 2.5f, 3};
    auto* opener = door->AddComponent<MoveableObject>();
    opener->DoorAnim = anim;
}

// Things in motion: a kinematic box riding a closed loop, and two passers-by crossing paths.
void BuildTraffic() {
    auto* loop = GameObject::Create("LoopPath")->AddComponent<WaypointPath>();
    // A square with sides of 8; closing it adds the leg from the last point back to the first. The
    // height of 0.5 keeps the 1 m box resting on the floor, and the box is created on the first
    // point.
    loop->points = {{-14, 0.5f, 6}, {-6, 0.5f, 6}, {-6, 0.5f, 14}, {-14, 0.5f, 14}};
    loop->closed = true;
    GameObject* box = Block("LoopBox", {-14, 0.5f, 6}, {1, 1, 1}, kMoving);
    // Kinematic, because the mover sets the position and the physics must not push the box off its
    // path.
    box->AddComponent<Rigidbody>()->isKinematic = true;
    auto* mover = box->AddComponent<PathMover>();
    mover->path = loop;
    mover->speed = 3.0f;
    // Called only once the path and the speed are set.
    mover->StartMoving();

    struct Walker {
        const char* name;
        std::vector<glm::vec3> spots;
    };
    // The two routes are the diagonals of one rectangle and cross near (13, -11.5).
    for (const Walker& w : {Walker{"PasserbyA", {{9, 0, -6}, {17, 0, -17}}}, Walker{"PasserbyB", {{17, 0, -6}, {9, 0, -17}}}}) {
        GameObject* o = GameObject::Create(w.name);
        // Starts at the last spot, because the patrol heads for the first one: the walk begins at
        // once instead of with an arrival.
        o->transform().localPosition = w.spots.back();
        // SandboxPatrol looks for this agent on its own object when it starts, and disables itself
        // if the agent or the spots are missing.
        o->AddComponent<NavMeshAgent>();
        auto* body = o->AddComponent<CapsuleCollider>();
        body->radius = 0.35f;
        body->height = 1.8f;
        body->center = {0, 0.9f, 0};
        o->AddComponent<Rigidbody>()->isKinematic = true;
        o->AddComponent<SandboxPatrol>()->spots = w.spots;
        Paint(o, MeshData::Capsule(0.35f, 1.8f), kPerson, {0, 0.9f, 0});
    }
}

// The on-screen controls: a screen canvas with the look field filling it and the stick's round
// base at the bottom left. They come before the player in the hierarchy, so the walker reads
// this frame's stick and drag.
void BuildTouchPlayer() {
    GameObject* controls = GameObject::Create("PlayerControls");
    controls->AddComponent<Canvas>();
    controls->AddComponent<RectTransform>()->Stretch();

    const TouchControls touchControls = BuildTouchControls(*controls);
    Ref<FixedJoystick> joystick = touchControls.joystick;
    Ref<FixedTouchField> touch = touchControls.touch;

    GameObject* player = GameObject::Create("Player");
    player->tag = "Player";
    player->transform().localPosition = {0, 0.05f, 0};
    auto* cc = player->AddComponent<CharacterController>();
    cc->height = 1.8f;
    cc->radius = 0.35f;
    // Half the height, so the capsule's lower end and the object's origin are both at the feet.
    // The camera's 1.6 is measured from there too.
    cc->center = {0, 0.9f, 0};
    GameObject* head = GameObject::Create("playerCamera", player);
    head->transform().localPosition = {0, 1.6f, 0};
    auto* walker = player->AddComponent<characterController>();
    walker->playerCamera = head->AddComponent<Camera>();
    walker->fixedJoystick = joystick;
    walker->fixedTouch = touch;
}

void BuildKeyboardPlayer() {
    GameObject* player = GameObject::Create("KeyboardPlayer");
    // Both walkers carry this tag, so switching this one on without switching the other off leaves
    // two active objects tagged as the player.
    player->tag = "Player";
    player->transform().localPosition = {2, 0.05f, 0};
    auto* cc = player->AddComponent<CharacterController>();
    cc->height = 1.8f;
    cc->radius = 0.35f;
    cc->center = {0, 0.9f, 0};
    GameObject* foot = GameObject::Create("GroundCheck", player);
    foot->transform().localPosition = {0, 0.1f, 0};
    auto* walk = player->AddComponent<Movement>();
    walk->cc = cc;
    walk->speed = 5.0f;
    walk->grouncheck = &foot->transform();
    // Matches only colliders on kGroundLayer, which the floor, steps, ramp, ledge and slope are
    // given; the walls are not on it.
    walk->groundMask = 1u << kGroundLayer;
    GameObject* head = GameObject::Create("Main Camera", player);
    head->transform().localPosition = {0, 1.6f, 0};
    head->AddComponent<Camera>();
    head->AddComponent<CamMovement>()->fp = &player->transform();
    player->SetActive(false);
}

// The origin is the rear axle; the body reaches forward over the front wheels. It faces south,
// down the west side's long clear run.
void BuildCar() {
    GameObject* car = GameObject::Create("Car");
    car->transform().localPosition = {-17, 0, -16};
    car->transform().localRotation = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0));
    auto* body = car->AddComponent<BoxCollider>();
    body->size = {1.8f, 1.4f, 4.2f};
    // With a length of 4.2 the body spans z from -3.4 to 0.8: most of it lies ahead of the rear
    // axle, with a short overhang behind. Its underside is 0.05 above the ground.
    body->center = {0, 0.75f, -1.3f};
    car->AddComponent<Rigidbody>()->isKinematic = true;
    car->AddComponent<CarDriver>();
    car->AddComponent<CarControl>();
    Paint(car, MeshData::Box(body->size), kMoving, body->center);
    GameObject* seat = GameObject::Create("CarCamera", car);
    // Behind the body's rear end at 0.8 and above its roof at 1.45, tipped 12 degrees down to look
    // over the car.
    seat->transform().localPosition = {0, 2.2f, 3.5f};
    seat->transform().localRotation = glm::angleAxis(glm::radians(-12.0f), glm::vec3(1, 0, 0));
    seat->AddComponent<Camera>();
    car->SetActive(false);
}

// A sample HUD in the top right corner: a label, a fill bar following the loop box round its
// loop, a slider for the effects volume and a button that plays the click.
class LoopProgressBar : public Component {
public:
    Ref<FillImage> fill;
    Ref<PathMover> mover;
    // Reads the mover every frame instead of being told of changes. Without a mover the bar shows
    // empty, and without a fill image nothing happens.
    void Update() override {
        if (FillImage* f = fill.get()) f->fillAmount = mover ? mover->progress() : 0.0f;
    }
};

void BuildSampleHud() {
    Canvas* canvas = ui::CreateCanvas("SampleHud");
    canvas->sortingOrder = 10;
    GameObject& root = canvas->gameObject();
    Image* panel = ui::CreatePanel("SamplePanel", &root, {1, 1}, {-32, -32}, {520, 330}, {0.08f, 0.10f, 0.16f, 0.78f}, 28);
    GameObject& p = panel->gameObject();
    ui::CreateLabel("Title", &p, {0.5f, 1}, {0, -48}, {480, 64}, "Sandbox", 48)->bold = true;
    FillImage* loop = ui::CreateFillBar("LoopProgress", &p, {0.5f, 1}, {0, -116}, {460, 34}, {1, 1, 1, 0.18f},
                                               {1.0f, 0.69f, 0.13f, 1.0f}, 0.0f);
    auto* ticker = root.AddComponent<LoopProgressBar>();
    ticker->fill = loop;
    // Finds the box only if BuildTraffic has already run under this name; otherwise the mover
    // stays unset and the bar remains at zero.
    if (GameObject* box = Engine::Current().scenes().activeScene().FindRoot("LoopBox")) ticker->mover = box->GetComponent<PathMover>();
    Slider* volume = ui::CreateSlider("EffectsVolume", &p, {0.5f, 1}, {0, -180}, {460, 44}, {0.31f, 0.76f, 0.97f, 1.0f});
    volume->minValue = -80.0f;
    volume->maxValue = 0.0f;
    // Places the handle at -3 dB without touching the mixer, which is first written when the
    // slider is moved.
    volume->SetValueWithoutNotify(-3.0f);
    volume->onValueChanged.push_back([](float dB) { Audio::Of(Engine::Current()).mixer().SetFloat("SFX", dB); });
    Button* click = ui::CreateButton("PlayClick", &p, {0.5f, 0}, {0, 40}, {260, 84}, "Click", {0.18f, 0.80f, 0.44f, 1.0f});
    auto* sound = click->gameObject().AddComponent<AudioSource>();
    sound->clip = GameClips::Get("button_click");
    // The same name the volume slider writes to.
    sound->outputAudioMixerGroup = "SFX";
    Ref<AudioSource> source(sound);
    click->onClick.push_back([source] { source->Play(); });
}

}  // namespace

void Sandbox::Build(Scene&) {
    BuildLevel();
    BuildDoor();
    BuildTraffic();
    BuildTouchPlayer();
    BuildKeyboardPlayer();
    BuildCar();
    BuildSampleHud();
}
