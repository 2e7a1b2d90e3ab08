// The first-person interaction kit: aiming, discovery, labels, activation, carrying and
// putting back, the use control, and the protocol's interact.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine_test_support.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/interaction/ActivateInteractable.h"
#include "platform/interaction/FirstPersonPlayer.h"
#include "platform/interaction/InteractWith.h"
#include "platform/interaction/InteractionHighlight.h"
#include "platform/interaction/InteractionManager.h"
#include "platform/interaction/PickupInteractable.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/PanelStack.h"

namespace {

using namespace rs;

// Counts what the kit calls on an interactable. Each override runs the base class first, so the
// kit's own handling is done before anything is counted.
class CountingSwitch : public ActivateInteractable {
public:
    int discovered_calls = 0;
    int activations = 0;
    bool managerRecordedFirst = false;
    Ref<InteractionManager> manager;
    void discoverObject() override {
        ActivateInteractable::discoverObject();
        ++discovered_calls;
    }
    void activate() override {
        ActivateInteractable::activate();
        // Stays false unless a test sets manager. It is read after the base call and shows that
        // lastActivated already names this object by the time a game's own code would run.
        managerRecordedFirst = manager && manager->lastActivated == this;
        ++activations;
    }
};

// Keeps the argument of each call in order: false for a pick-up, true for a put-back. A full carry
// therefore reads {false, true}.
class RecordingPickup : public PickupInteractable {
public:
    std::vector<bool> calls;
    void doPickupPutdown(bool isPutBack) override {
        PickupInteractable::doPickupPutdown(isPutBack);
        calls.push_back(isPutBack);
    }
};

// Builds a player whose eye is 1.6 up and looks along -Z, with a reach of 3. A prop at {0, 1.6,
// -2} is thus straight ahead and within reach.
class InteractionKitTest : public rs::testing::EngineTest {
protected:
    GameObject* player = nullptr;
    GameObject* eye = nullptr;
    InteractionManager* manager = nullptr;
    FirstPersonPlayer* walker = nullptr;

    void SetUp() override {
        engine.BeginBuild();
        player = engine.CreateObject("Player");
        eye = engine.CreateObject("Eye", player);
        eye->transform().localPosition = {0.0f, 1.6f, 0.0f};
        walker = player->AddComponent<FirstPersonPlayer>();
        // The walker turns the same transform the manager aims from, so a change of view moves the
        // reticle with it.
        walker->cameraTransform = &eye->transform();
        manager = eye->AddComponent<InteractionManager>();
        manager->cameraTransform = &eye->transform();
        manager->reach = 3.0f;
        engine.EndBuild();
    }

    // A box of `size` at `position` carrying interactable T.
    template <class T>
    T* Prop(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(0.4f), bool trigger = false) {
        // The interactable still has its default fields when the build ends. Tests set labels,
        // places and sounds through the returned pointer before they run the next frame.
        engine.BeginBuild();
        GameObject* o = engine.CreateObject(name);
        o->transform().localPosition = position;
        auto* box = o->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        T* t = o->AddComponent<T>();
        engine.EndBuild();
        return t;
    }

    void Frame() { engine.StepFrames(1); }
};

TEST_F(InteractionKitTest, ReticleFindsTheNearestInteractableWithinReachAndDiscoversItOnce) {
    auto* lamp = Prop<CountingSwitch>("Lamp", {0.0f, 1.6f, -2.0f});
    lamp->interactionString = "Switch the lamp";
    Frame();
    EXPECT_EQ(manager->target(), lamp);
    EXPECT_EQ(manager->label, "Switch the lamp");
    EXPECT_EQ(lamp->discovered_calls, 1);

    // Look away and back: the first look stays the only one.
    walker->SetView(180.0f, 0.0f);
    Frame();
    EXPECT_EQ(manager->target(), nullptr);
    EXPECT_EQ(manager->label, "");
    walker->SetView(0.0f, 0.0f);
    Frame();
    EXPECT_EQ(lamp->discovered_calls, 1);

    // A label replaced at run time shows at once.
    lamp->interactionString = "Lamp is broken";
    Frame();
    EXPECT_EQ(manager->label, "Lamp is broken");

    // Past the reach nothing is under the reticle.
    lamp->transform().localPosition = {0.0f, 1.6f, -3.5f};
    Frame();
    EXPECT_EQ(manager->target(), nullptr);
}

// The lamp's near face is at 2.3, inside the reach, so the wall in between is the one reason it is
// missed. The wall carries a collider but no interactable.
TEST_F(InteractionKitTest, SolidPropInFrontHidesTheInteractableBehindIt) {
    auto* lamp = Prop<CountingSwitch>("Lamp", {0.0f, 1.6f, -2.5f});
    engine.BeginBuild();
    GameObject* wall = engine.CreateObject("Wall");
    wall->transform().localPosition = {0.0f, 1.6f, -1.5f};
    wall->AddComponent<BoxCollider>()->size = {2.0f, 2.0f, 0.1f};
    engine.EndBuild();
    Frame();
    EXPECT_EQ(manager->target(), nullptr);
    EXPECT_EQ(lamp->discovered_calls, 0);
    // InteractWith returns an empty string on success and a reason otherwise; it is held to the
    // same line of sight as the reticle.
    EXPECT_NE(InteractWith(lamp->gameObject()), "");
    EXPECT_EQ(lamp->activations, 0);
}

// A small target 10 degrees off the reticle at 2 m: missed by the bare ray, found with the aim
// assist; a prop straight ahead still wins, and a wall in front still hides it.
TEST_F(InteractionKitTest, AimAssistFindsASmallTargetNearTheReticleButNotThroughAWall) {
    // At 2 m, 10 degrees is 0.353 to the side. The box is 0.15 wide, so its inner edge is at
    // 0.278: the centre ray at 0 misses it, while a ray 8 degrees off is at 0.281 and just clips
    // it.
    const float off = 2.0f * std::tan(glm::radians(10.0f));
    auto* nozzle = Prop<CountingSwitch>("Nozzle", {off, 1.6f, -2.0f}, glm::vec3(0.15f));
    Frame();
    EXPECT_EQ(manager->target(), nullptr);
    manager->assistDegrees = 8.0f;
    Frame();
    EXPECT_EQ(manager->target(), nozzle);
    ASSERT_EQ(manager->label, nozzle->interactionString);

    // Farther away and smaller than the nozzle, yet it must win, because the assist is consulted
    // after the bare ray.
    auto* ahead = Prop<CountingSwitch>("Ahead", {0.0f, 1.6f, -2.5f}, glm::vec3(0.1f));
    Frame();
    EXPECT_EQ(manager->target(), ahead) << "the centre ray comes first";
    // Taken away so that the nozzle is again the one candidate, and the next step tests the wall
    // alone.
    ahead->gameObject().SetActive(false);

    // Prop adds an interactable to whatever it makes, so the wall's has to be disabled. At 1 m an
    // 8 degree ray is only 0.14 off centre, well inside the wall's half width of 1.5.
    auto* wall = Prop<CountingSwitch>("Wall", {0.0f, 1.6f, -1.0f}, {3.0f, 3.0f, 0.1f});
    wall->SetEnabled(false);  // solid, and no longer an interactable
    Frame();
    EXPECT_EQ(manager->target(), nullptr);
}

// The assist rays of a still view are not cast every frame, yet a target that comes into that
// view (a car drawing up with its tank) is found within a tenth of a second, and one that goes
// is let go as soon.
TEST_F(InteractionKitTest, AimAssistFindsWhatMovesIntoAStillView) {
    manager->assistDegrees = 8.0f;
    // At 2 m this puts the centre 0.21 to the side and the inner edge at 0.135, so the bare ray
    // misses and the assist has to find it. At 12 m the tank is beyond the reach of 3.
    const float off = 2.0f * std::tan(glm::radians(6.0f));
    auto* tank = Prop<CountingSwitch>("Tank", {off, 1.6f, -12.0f}, glm::vec3(0.15f));
    Frame();
    EXPECT_EQ(manager->target(), nullptr);
    tank->transform().localPosition = {off, 1.6f, -2.0f};
    int frames = 0;
    // The limit of 60 frames ends the loop if the target is not found; without it a failure would
    // hang the test.
    while (manager->target() != tank && frames < 60) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(manager->target(), tank);
    // Six frames stand for the tenth of a second, at 60 frames a second.
    EXPECT_LE(frames, 6);
    tank->transform().localPosition = {off, 1.6f, -12.0f};
    for (frames = 0; manager->target() == tank && frames < 60; ++frames) Frame();
    EXPECT_LE(frames, 6);
}

TEST_F(InteractionKitTest, UseControlActivatesAfterTheKitsOwnHandling) {
    // The collider is a trigger, which shows that the aim finds triggers as well as solid boxes.
    auto* lamp = Prop<CountingSwitch>("Lamp", {0.0f, 1.6f, -2.0f}, glm::vec3(0.4f), /*trigger=*/true);
    // Needed for managerRecordedFirst, which cannot become true without it.
    lamp->manager = manager;
    Frame();

    // E, the left mouse button, gamepad A and the on-screen button all use it once per press.
    engine.input().SetKey("e", true);
    Frame();
    Frame();  // held, not pressed again
    engine.input().SetKey("e", false);
    Frame();
    EXPECT_EQ(lamp->activations, 1);
    EXPECT_TRUE(lamp->managerRecordedFirst);

    engine.input().SetMouseButton(0, true);
    Frame();
    engine.input().SetMouseButton(0, false);
    Frame();
    engine.input().SetGamepadButton("a", true);
    Frame();
    engine.input().SetGamepadButton("a", false);
    // Sent in the same frame as the release of gamepad A and still counted on its own: E, mouse,
    // gamepad and this make 4.
    manager->PressUse();
    Frame();
    EXPECT_EQ(lamp->activations, 4);
}

TEST_F(InteractionKitTest, PickUpCarriesInFrontOfTheCameraAndPutsBackOnItsPlace) {
    engine.BeginBuild();
    GameObject* hook = engine.CreateObject("Hook");
    hook->transform().localPosition = {1.0f, 1.0f, -1.5f};
    engine.EndBuild();
    auto* cup = Prop<RecordingPickup>("Cup", {0.0f, 1.6f, -2.0f}, glm::vec3(0.3f));
    cup->putBackPlace = &hook->transform();
    // beingPutBack is set on the put-back only with sounds on, so the check at the end depends on
    // this line.
    cup->playSounds = true;
    // Starts out moved by physics, so the later check shows that the pick-up itself made the body
    // kinematic.
    cup->gameObject().AddComponent<Rigidbody>()->isKinematic = false;
    Frame();

    manager->PressUse();
    Frame();
    ASSERT_EQ(manager->heldObject.get(), cup);
    EXPECT_EQ(cup->calls, std::vector<bool>{false});
    EXPECT_TRUE(cup->pickedUp);
    EXPECT_FALSE(cup->beingPutBack);
    EXPECT_TRUE(cup->gameObject().GetComponent<Rigidbody>()->isKinematic);

    // It rides along as the player turns.
    walker->SetView(90.0f, 0.0f);
    Frame();
    // holdOffset is in the eye's own space, so turning the view moves the place where the cup
    // belongs. The cup must be there in the frame of the turn, not one later.
    const glm::vec3 expected = eye->transform().TransformPoint(cup->holdOffset);
    EXPECT_NEAR(glm::distance(cup->transform().position(), expected), 0.0f, 1e-4f);

    // A press aimed away from the hook keeps it in hand; one looking at the hook hangs it up.
    manager->PressUse();
    Frame();
    EXPECT_EQ(manager->heldObject.get(), cup);
    walker->Aim(hook->transform().position());
    manager->PressUse();
    Frame();
    EXPECT_FALSE(manager->heldObject);
    // One true entry: the refused press did not reach doPickupPutdown.
    EXPECT_EQ(cup->calls, (std::vector<bool>{false, true}));
    EXPECT_FALSE(cup->pickedUp);
    EXPECT_TRUE(cup->beingPutBack);
    EXPECT_NEAR(glm::distance(cup->transform().position(), hook->transform().position()), 0.0f, 1e-5f);
}

TEST_F(InteractionKitTest, PutBackOutOfReachKeepsTheObjectInHand) {
    engine.BeginBuild();
    GameObject* hook = engine.CreateObject("Hook");
    // About 10 from the eye, against a reach of 3.
    hook->transform().localPosition = {0.0f, 1.0f, 10.0f};
    engine.EndBuild();
    auto* cup = Prop<RecordingPickup>("Cup", {0.0f, 1.6f, -2.0f}, glm::vec3(0.3f));
    cup->putBackPlace = &hook->transform();
    Frame();
    manager->PressUse();
    Frame();
    // The same control picks up and puts back: with something in hand, this press asks for a
    // put-back. A refusal adds no call, so the list stays at the single false.
    manager->PressUse();
    Frame();
    EXPECT_EQ(manager->heldObject.get(), cup);
    EXPECT_EQ(cup->calls, std::vector<bool>{false});
}

// Calls the pickup directly, with no manager and no put-back place, so the sound setting is all
// that bears on beingPutBack.
TEST_F(InteractionKitTest, PutBackWithSoundsOffDoesNotMarkBeingPutBack) {
    auto* cup = Prop<RecordingPickup>("Cup", {0.0f, 1.6f, -2.0f}, glm::vec3(0.3f));
    cup->playSounds = false;
    cup->doPickupPutdown(false);
    cup->doPickupPutdown(true);
    EXPECT_FALSE(cup->pickedUp);
    EXPECT_FALSE(cup->beingPutBack);
}

TEST_F(InteractionKitTest, PickUpPlaysAClipFromItsListOnItsOwnSource) {
    auto* cup = Prop<RecordingPickup>("Cup", {0.0f, 1.6f, -2.0f}, glm::vec3(0.3f));
    auto* source = cup->gameObject().AddComponent<AudioSource>();
    source->playOnAwake = false;
    // A volume other than 1 is set so that the last check can show the pick-up raising it to full.
    source->volume = 0.3f;
    cup->audioSource = source;
    auto clip = std::make_shared<const AudioClip>("clink", 1, std::vector<std::int16_t>(4410, 1000));
    // With a single clip in the list, the one chosen is known however the choice is made.
    cup->pickupSounds = {clip};
    cup->doPickupPutdown(false);
    EXPECT_EQ(source->clip, clip);
    EXPECT_FLOAT_EQ(source->volume, 1.0f);
}

TEST_F(InteractionKitTest, ClearingTheHeldObjectFromGameCodeStopsTheCarry) {
    auto* cup = Prop<RecordingPickup>("Cup", {0.0f, 1.6f, -2.0f}, glm::vec3(0.3f));
    Frame();
    manager->PressUse();
    Frame();
    ASSERT_TRUE(manager->heldObject);
    // Game code may take the object away by clearing this reference alone. From then on the
    // manager must leave its transform to the game.
    manager->heldObject.reset();
    cup->transform().SetPosition({5.0f, 0.0f, 5.0f});
    // The view turns so that a carry still running would pull the cup back to the eye; the exact
    // comparison below would show it.
    walker->SetView(45.0f, 0.0f);
    Frame();
    EXPECT_EQ(cup->transform().position(), glm::vec3(5.0f, 0.0f, 5.0f));
}

TEST_F(InteractionKitTest, CarriedObjectDoesNotBlockTheReticle) {
    // The cup stands in front of the lamp, so the first press takes the cup.
    auto* cup = Prop<RecordingPickup>("Cup", {0.0f, 1.6f, -1.0f}, glm::vec3(0.3f));
    auto* lamp = Prop<CountingSwitch>("Lamp", {0.0f, 1.6f, -2.5f});
    Frame();
    manager->PressUse();
    Frame();
    ASSERT_EQ(manager->heldObject.get(), cup);
    cup->holdOffset = {0.0f, 0.0f, -0.8f};  // straight in the line of sight
    // Two frames, so that the cup is at its new offset when the last aim is taken, whichever of
    // the two a frame does first.
    Frame();
    Frame();
    EXPECT_EQ(manager->target(), lamp);
}

TEST_F(InteractionKitTest, InteractWithTurnsTheViewOntoTheObjectAndUsesIt) {
    // Relative to the eye the lamp is at {2, -0.8, 0.5}: behind the starting view, but sqrt(4.89)
    // = 2.2 away and so within reach. It can be used only after the view has turned.
    auto* lamp = Prop<CountingSwitch>("Lamp", {2.0f, 0.8f, 0.5f});
    Frame();
    EXPECT_EQ(InteractWith(lamp->gameObject()), "");
    EXPECT_EQ(lamp->activations, 1);
    EXPECT_EQ(lamp->discovered_calls, 1);
    const glm::vec3 toLamp = glm::normalize(lamp->transform().position() - eye->transform().position());
    // A dot product above 0.9999 means the view is less than about 0.8 degrees off the lamp.
    EXPECT_GT(glm::dot(eye->transform().forward(), toLamp), 0.9999f);
}

TEST_F(InteractionKitTest, InteractWithExplainsWhatWentWrong) {
    auto* far = Prop<CountingSwitch>("FarLamp", {0.0f, 1.6f, -8.0f});
    engine.BeginBuild();
    GameObject* plain = engine.CreateObject("Plain");
    engine.EndBuild();
    Frame();
    const std::string outOfReach = InteractWith(far->gameObject());
    EXPECT_NE(outOfReach.find("out of reach"), std::string::npos) << outOfReach;
    EXPECT_EQ(far->activations, 0);
    EXPECT_NE(InteractWith(*plain).find("not an interactable"), std::string::npos);

    player->SetActive(false);
    // In reach and with nothing in front of it, so the inactive player is what makes the
    // interaction fail.
    auto* near = Prop<CountingSwitch>("NearLamp", {0.0f, 1.6f, -1.0f});
    EXPECT_NE(InteractWith(near->gameObject()), "");
    EXPECT_EQ(near->activations, 0);
}

TEST_F(InteractionKitTest, TheInteractableUnderTheReticleGlowsWithoutTouchingSharedMaterials) {
    auto* lamp = Prop<CountingSwitch>("Lamp", {0.0f, 1.6f, -2.0f});
    // Both props point at one material. If the glow were written into it, OtherProp would light up
    // too; the lamp must get a material of its own while lit and have this one back afterwards.
    auto shared = std::make_shared<Material>(glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    engine.BeginBuild();
    auto* lampMesh = lamp->gameObject().AddComponent<MeshRenderer>();
    lampMesh->material = shared;
    GameObject* other = engine.CreateObject("OtherProp");
    other->AddComponent<MeshRenderer>()->material = shared;
    auto* highlight = player->AddComponent<InteractionHighlight>();
    highlight->manager = manager;
    engine.EndBuild();
    Frame();
    EXPECT_EQ(highlight->lit(), lamp);
    EXPECT_NE(lampMesh->material, shared);
    EXPECT_GT(lampMesh->material->Emission().r, 0.3f);
    EXPECT_EQ(shared->Emission(), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f)) << "the shared material is left alone";
    walker->SetView(180.0f, 0.0f);
    Frame();
    EXPECT_EQ(highlight->lit(), nullptr);
    EXPECT_EQ(lampMesh->material, shared) << "its own material is back";
}

// The desktop's look: a captured mouse while in play, free whenever something stands over
// play, captured again when play resumes.
TEST_F(InteractionKitTest, MouseIsCapturedInPlayAndFreedByPanelsPausesTouchAndDisabling) {
    engine.BeginBuild();
    GameObject* hud = engine.CreateObject("Hud");
    auto* panels = hud->AddComponent<PanelStack>();
    GameObject* dialog = engine.CreateObject("Dialog", hud);
    dialog->SetActive(false);
    panels->Add(*dialog);
    engine.EndBuild();
    walker->panels = panels;
    walker->mouseSensitivity = 0.1f;
    Input& input = engine.input();
    // captured and freed are not plain opposites: each needs the lock, the cursor and the walker
    // to agree, so a state changed by halves fails both.
    auto captured = [&] { return input.cursorLocked && !input.cursorVisible && walker->mouseCaptured(); };
    auto freed = [&] { return !input.cursorLocked && input.cursorVisible && !walker->mouseCaptured(); };
    Frame();
    ASSERT_TRUE(captured());

    // A full turn by relative motion alone, in many small moves: 3600 counts at 0.1 degrees.
    for (int i = 0; i < 36; ++i) {
        // 36 moves of 100 counts at 0.1 degrees make 360, which brings the yaw back to where it
        // began.
        input.AddMouseDelta({-100.0f, 0.0f});
        Frame();
    }
    EXPECT_NEAR(std::fmod(walker->yaw() + 360.0f, 360.0f), 0.0f, 1e-2f);
    // 200 counts at 0.1 degrees give a pitch of 20.
    input.AddMouseDelta({0.0f, 200.0f});
    Frame();
    EXPECT_NEAR(walker->pitch(), 20.0f, 1e-3f);

    struct Case {
        const char* what;
        std::function<void()> cover, uncover;
        bool mouseStaysStill = true;  // moving the mouse would be using it again
    };
    // The touch is not lifted: pressing W is what brings the capture back, so a key press
    // outweighs the earlier touch. W then stays down until after the loop.
    const std::vector<Case> cases = {
        {"a panel", [&] { dialog->SetActive(true); }, [&] { EXPECT_TRUE(panels->CloseTopmost()); }},
        {"time scale 0", [&] { engine.time().timeScale = 0.0f; }, [&] { engine.time().timeScale = 1.0f; }},
        {"a touch", [&] { input.TouchDown(0, {100.0f, 100.0f}); }, [&] { input.SetKey("w", true); }, false},
        {"disabling", [&] { walker->SetEnabled(false); }, [&] { walker->SetEnabled(true); }},
    };
    // Each case has to end captured, since the next one starts from there.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.cover();
        Frame();
        EXPECT_TRUE(freed());
        if (c.mouseStaysStill) {
            const float yaw = walker->yaw();
            // In play this would turn the view by 30 degrees.
            input.AddMouseDelta({300.0f, 0.0f});
            Frame();
            EXPECT_FLOAT_EQ(walker->yaw(), yaw) << "a free cursor turns nothing";
        }
        c.uncover();
        Frame();
        EXPECT_TRUE(captured());
    }
    input.SetKey("w", false);
}

}  // namespace
