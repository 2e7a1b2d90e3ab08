/*
 * Builds the shop as a tree of objects in code and wires its behaviour components to the objects
 * they drive. BuildMartScene runs the helpers in a fixed order: shell and door first, then the
 * shelf units, which fill a shared list of slots, then one ItemData per item in the settings, then
 * the counter and the customers. Item order ties these together, as item k takes slot k, gets
 * itemIndex k and becomes entry k of the counter's models. While a PropBatch is open, static
 * meshes go through Fitting into that batch, and parts that move or switch on and off are made
 * with Props::Shape and keep their own renderer.
 */
#include "platform/engine/Log.h"
#include "scenes/MartScene.h"

#include <cmath>
#include <memory>

#include "audio/clips/GameClips.h"
#include "economy/UI_Manager.h"
#include "mart/CounterManager.h"
#include "mart/CounterZellActivator.h"
#include "mart/CustomerManager.h"
#include "mart/ItemData.h"
#include "mart/MartDoor.h"
#include "mart/SaleItemZellActivator.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/nav/NavObstacle.h"
#include "platform/nav/NavWalkable.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Bitmap.h"
#include "platform/render/BitmapPainter.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/CustomerTemplates.h"
#include "scenes/GamePlayProps.h"
#include "scenes/MartPacks.h"
#include "tutorial/ComputerScreenInteractable.h"

namespace {

using Props = GamePlayProps;

const glm::vec3 kWall{0.93f, 0.90f, 0.82f};
const glm::vec3 kTrim{0.16f, 0.55f, 0.32f};
const glm::vec3 kWood{0.55f, 0.36f, 0.22f};
const glm::vec3 kShelf{0.78f, 0.80f, 0.84f};
const glm::vec3 kDark{0.12f, 0.12f, 0.14f};
const glm::vec4 kGlass{0.65f, 0.85f, 0.95f, 0.28f};
// Height of the surface people walk on indoors. Shelf units stand at this height, while walls,
// door and counter are placed from y 0.
constexpr float kFloorTop = 0.04f;

// A sound of the mart on the effects group, silent until `playOnAwake` or a call plays it.
rs::AudioSource* Sound(GameObject* o, const char* clip, bool playOnAwake) {
    auto* source = o->AddComponent<rs::AudioSource>();
    source->outputAudioMixerGroup = "SFX";
    source->playOnAwake = playOnAwake;
    source->clip = GameClips::Get(clip);
    return source;
}

void Walkable(GameObject* o, glm::vec3 size) { o->AddComponent<rs::NavWalkable>()->size = size; }
void Obstacle(GameObject* o, glm::vec3 size) { o->AddComponent<rs::NavObstacle>()->size = size; }

// A fitting that never moves: the object keeps its name, place and whatever is added to it
// (colliders, obstacles, signs); while the mart is built its mesh joins the fittings' batch.
GameObject* Fitting(const std::string& name, GameObject* parent, const rs::MeshData& mesh, std::shared_ptr<rs::Material> material,
                    glm::vec3 position) {
    // Without an open batch, or with one that has no parent object, the piece becomes an ordinary
    // shape with its own renderer, so this helper also works outside BuildMartScene.
    PropBatch* fittings = PropBatch::Current();
    if (!fittings || !fittings->Under()) return Props::Shape(name, parent, mesh, std::move(material), position);
    GameObject* o = Props::Place(name, parent, position);
    // The batch holds its meshes in its parent's space, so the object's world matrix is brought
    // back into it. This carries over the turn of a parent, such as the side shelf's -90 yaw. The
    // matrix is taken once, here: moving the object afterwards would leave its drawn mesh behind.
    const glm::mat4 toMart = glm::inverse(fittings->Under()->transform().localToWorldMatrix()) * o->transform().localToWorldMatrix();
    fittings->Add(mesh, toMart, material);
    return o;
}

// A box fitting with a matching collider unless `solid` is false.
GameObject* FixedBlock(const std::string& name, GameObject* parent, glm::vec3 centre, glm::vec3 size, glm::vec3 colour, bool solid = true) {
    GameObject* o = Fitting(name, parent, rs::MeshData::Box(size), Props::Paint(colour), centre);
    // The collider sits on the object itself, not in the batch, so it works the same whether or
    // not the mesh was merged.
    if (solid) o->AddComponent<rs::BoxCollider>()->size = size;
    return o;
}

// A solid wall piece that customers walk around.
GameObject* Wall(const std::string& name, GameObject* parent, glm::vec3 centre, glm::vec3 size, glm::vec3 colour = kWall) {
    GameObject* o = FixedBlock(name, parent, centre, size, colour);
    Obstacle(o, size);
    return o;
}

// Glass goes through Props::Shape rather than Fitting, so each pane keeps its own renderer and can
// slide with a door leaf. `solid` adds both the collider and the navigation obstacle; the shop
// windows pass true, the sliding door and the fridge doors false.
GameObject* Glass(const std::string& name, GameObject* parent, glm::vec3 centre, glm::vec3 size, bool solid) {
    auto material = std::make_shared<rs::Material>(kGlass);
    material->specular = 0.8f;
    GameObject* o = Props::Shape(name, parent, rs::MeshData::Box(size), material, centre);
    if (solid) {
        o->AddComponent<rs::BoxCollider>()->size = size;
        Obstacle(o, size);
    }
    return o;
}

std::shared_ptr<rs::Texture> TileTexture() {
    return rs::Texture::Generate([] {
        // 28 by 16 tiles of 16 pixels make a 448 by 256 picture. That has the same proportions as
        // the 14 by 8 floor, so a tile comes out square, half a unit wide when the picture covers
        // the plane once. Change the floor's size and these counts together.
        const int tile = 16, across = 28, down = 16;
        rs::Bitmap bitmap(tile * across, tile * down, {236, 233, 226, 255});
        for (int ty = 0; ty < down; ++ty)
            for (int tx = 0; tx < across; ++tx) {
                // Odd sums are dark, which gives a checkerboard: tile (0, 0) is light, (1, 0) and
                // (0, 1) are dark, (1, 1) is light again.
                const bool dark = (tx + ty) % 2 == 1;
                const glm::u8vec4 c = dark ? glm::u8vec4{200, 204, 210, 255} : glm::u8vec4{238, 236, 230, 255};
                // Starting at 1 leaves the first row and column of the tile for the grout. As a
                // tile draws grout on two sides only, neighbours share a single line instead of
                // showing a double one.
                for (int y = 1; y < tile; ++y)
                    for (int x = 1; x < tile; ++x) bitmap.Set(tx * tile + x, ty * tile + y, c);
                for (int k = 0; k < tile; ++k) {  // grout lines
                    bitmap.Set(tx * tile + k, ty * tile, {150, 150, 150, 255});
                    bitmap.Set(tx * tile, ty * tile + k, {150, 150, 150, 255});
                }
            }
        return bitmap;
    });
}

// Draws a poster in fractions of the picture, with (1, 1) as the far corner. Kind 0 is a ring, 1 a
// triangle, and any other value a rounded body with a lid. The colours and the kind are captured
// by value, so the generator does not depend on the caller's variables still existing when it
// runs.
std::shared_ptr<rs::Texture> PosterTexture(glm::vec4 back, glm::vec4 shape, int kind) {
    return rs::Texture::Generate([back, shape, kind] {
        rs::Bitmap bitmap(128, 176, {0, 0, 0, 0});
        rs::BitmapPainter paint(bitmap);
        paint.RoundedRect({0.0f, 0.0f}, {1.0f, 1.0f}, 0.04f, rs::Paint(back, back * 0.8f));
        if (kind == 0) {
            paint.Circle({0.5f, 0.42f}, 0.3f, rs::Paint(shape));
            // A smaller disc in the background colour turns the first one into a ring between
            // radius 0.18 and 0.3. The background is a gradient and this disc is flat, so it can
            // differ slightly in shade.
            paint.Circle({0.5f, 0.42f}, 0.18f, rs::Paint(back));
        } else if (kind == 1) {
            paint.Polygon({{0.2f, 0.7f}, {0.5f, 0.15f}, {0.8f, 0.7f}}, rs::Paint(shape));
        } else {
            paint.RoundedRect({0.25f, 0.2f}, {0.75f, 0.65f}, 0.08f, rs::Paint(shape));
            paint.RoundedRect({0.35f, 0.1f}, {0.65f, 0.22f}, 0.04f, rs::Paint(shape));
        }
        // The light strip behind the caption. Its middle is at (0.78 + 0.9) / 2 = 0.84 of the
        // height, 0.34 below the centre; on a print 1.1 units tall that is 0.374, which is why
        // Poster sets its caption at y -0.375. Move one and the other must follow.
        paint.RoundedRect({0.12f, 0.78f}, {0.88f, 0.9f}, 0.03f, rs::Paint({1.0f, 1.0f, 1.0f, 0.9f}));
        bitmap.FlipVertical();  // the stood-up plane shows its first row at the bottom
        return bitmap;
    });
}

void Poster(GameObject* parent, glm::vec3 position, glm::vec3 euler, glm::vec4 back, glm::vec4 shape, int kind,
            const std::string& caption) {
    // The parent object carries place and direction, and print and caption are laid out in its
    // space, so a caller only picks a yaw that turns +z away from the wall.
    GameObject* poster = Props::Place("Poster", parent, position, euler);
    auto material = std::make_shared<rs::Material>(glm::vec4(1.0f));
    material->SetTexture(PosterTexture(back, shape, kind));
    material->unlit = true;
    // The plane lies flat by default, and 90 degrees about x stands it up so that its upper side
    // looks along the poster's +z.
    Props::Shape("Print", poster, rs::MeshData::Plane({0.8f, 1.1f}), material, {0.0f, 0.0f, 0.0f}, {90.0f, 0.0f, 0.0f});
    // The print and its caption face the poster's +z, into the room.
    Props::WorldText("Caption", poster, {0.0f, -0.375f, 0.01f}, 0.0f, {0.7f, 0.14f}, caption, 9.0f, {0.1f, 0.1f, 0.1f, 1.0f});
}

// The room spans x -7 to 7 and z 9 to 17, with the street on the -z side. Coordinates in the
// builders are worked out from these edges, so a change of size here reaches shelves, posters,
// customer spots and walking routes.
void BuildShell(GameObject* mart) {
    auto tiles = std::make_shared<rs::Material>(glm::vec4(1.0f));
    tiles->SetTexture(TileTexture());
    GameObject* floor = Props::Shape("Floor", mart, rs::MeshData::Plane({14.0f, 8.0f}), tiles, {0.0f, kFloorTop, 13.0f});
    floor->AddComponent<rs::BoxCollider>()->size = {14.0f, 0.04f, 8.0f};
    // The plane has no thickness, so the box hangs below it: 0.04 thick and centred 0.02 down, its
    // top is level with the visible floor. The walkable box gets the same offset, otherwise
    // customers would walk 0.02 above the tiles.
    floor->GetComponent<rs::BoxCollider>()->center = {0.0f, -0.02f, 0.0f};
    Walkable(floor, {14.0f, 0.04f, 8.0f});
    floor->GetComponent<rs::NavWalkable>()->center = {0.0f, -0.02f, 0.0f};

    // At 14.4 wide the back wall reaches the outer faces of the side walls (7.1 + 0.1 = 7.2 on
    // each side), which closes the corners.
    Wall("BackWall", mart, {0.0f, 2.0f, 17.0f}, {14.4f, 4.0f, 0.2f});
    Wall("SideWall", mart, {-7.1f, 2.0f, 13.0f}, {0.2f, 4.0f, 8.2f});
    Wall("SideWall", mart, {7.1f, 2.0f, 13.0f}, {0.2f, 4.0f, 8.2f});
    // The shop front: a low wall, a band of windows and the fascia, with the door between.
    for (float side : {-1.0f, 1.0f}) {
        // Centred at 4.3 and 5.6 wide, each half of the front runs from 1.5 to 7.1, leaving the 3
        // unit doorway between x -1.5 and 1.5. In height the low wall ends at 0.9, the glass runs
        // from there to 2.6, and the fascia starts at 2.6.
        const float cx = side * 4.3f;
        Wall("FrontWall", mart, {cx, 0.45f, 9.0f}, {5.6f, 0.9f, 0.2f});
        Glass("Window", mart, {cx, 1.75f, 9.0f}, {5.6f, 1.7f, 0.06f}, true);
        FixedBlock("WindowFrame", mart, {cx, 2.62f, 9.0f}, {5.6f, 0.06f, 0.24f}, kTrim, false);
        for (float x : {1.5f, 4.3f, 7.1f}) FixedBlock("Mullion", mart, {side * x, 1.75f, 9.0f}, {0.08f, 1.7f, 0.22f}, kTrim, false);
    }
    // This piece crosses the doorway overhead, so it gets neither collider nor obstacle, unlike
    // the Wall pieces below it.
    FixedBlock("Fascia", mart, {0.0f, 3.3f, 9.0f}, {14.4f, 1.4f, 0.2f}, kWall, false);
    FixedBlock("GreenBand", mart, {0.0f, 3.75f, 8.88f}, {14.4f, 0.35f, 0.05f}, kTrim, false);
    // The door posts have colliders but are not registered as navigation obstacles.
    FixedBlock("DoorFrame", mart, {-1.5f, 1.3f, 9.0f}, {0.1f, 2.6f, 0.26f}, kTrim);
    FixedBlock("DoorFrame", mart, {1.5f, 1.3f, 9.0f}, {0.1f, 2.6f, 0.26f}, kTrim);
    FixedBlock("Roof", mart, {0.0f, 4.1f, 13.0f}, {14.8f, 0.2f, 8.8f}, {0.35f, 0.35f, 0.38f}, false);
    FixedBlock("Ceiling", mart, {0.0f, 3.98f, 13.0f}, {14.0f, 0.04f, 8.0f}, {0.96f, 0.96f, 0.94f}, false);
    GameObject* sign = FixedBlock("Sign", mart, {0.0f, 3.0f, 8.86f}, {5.0f, 0.7f, 0.08f}, {0.85f, 0.12f, 0.10f}, false);
    // The sign is 0.08 deep, so its face is 0.04 from the centre and the text floats 0.01 in front
    // of it. The 180 degree turn makes it readable from the street.
    Props::WorldText("SignText", sign, {0.0f, 0.0f, -0.05f}, 180.0f, {4.8f, 0.6f}, "MINI MART", 48.0f, {1.0f, 1.0f, 1.0f, 1.0f});
    // Ceiling lights, in rows over the aisles.
    for (float x : {-4.5f, -1.0f, 2.5f, 5.5f})
        for (float z : {11.0f, 14.5f})
            Fitting("CeilingLight", mart, rs::MeshData::Box({1.4f, 0.05f, 0.35f}), Props::Paint({1.0f, 0.98f, 0.9f}, 1.2f),
                     {x, 3.94f, z});
    // The yaws turn the posters inward: 90 looks along +x from the left wall, 180 along -z from
    // the back wall, -90 along -x from the right wall and 0 along +z from the front. The side and
    // back prints hang 0.01 off their wall's inner face, so the two surfaces do not coincide.
    Poster(mart, {-6.99f, 2.4f, 10.6f}, {0.0f, 90.0f, 0.0f}, {0.95f, 0.8f, 0.2f, 1.0f}, {0.85f, 0.15f, 0.1f, 1.0f}, 0, "SALE");
    Poster(mart, {-3.0f, 2.6f, 16.89f}, {0.0f, 180.0f, 0.0f}, {0.2f, 0.55f, 0.9f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, 1, "FRESH");
    Poster(mart, {6.99f, 2.4f, 15.5f}, {0.0f, -90.0f, 0.0f}, {0.3f, 0.75f, 0.35f, 1.0f}, {1.0f, 0.95f, 0.6f, 1.0f}, 2, "COFFEE");
    Poster(mart, {-5.5f, 2.6f, 9.12f}, {0.0f, 0.0f, 0.0f}, {0.85f, 0.2f, 0.3f, 1.0f}, {1.0f, 0.9f, 0.3f, 1.0f}, 0, "2 FOR 1");
}

void BuildDoor(GameObject* mart, GameObject& player) {
    GameObject* door = Props::Place("MartDoor", mart, {0.0f, 0.0f, 9.0f});
    auto* animator = door->AddComponent<rs::Animator>();
    for (float side : {-1.0f, 1.0f}) {
        // A leaf is an empty parent for pane, rail and handle, so that moving one transform slides
        // all three.
        GameObject* leaf = Props::Place(side < 0 ? "LeftLeaf" : "RightLeaf", door, {side * 0.72f, 0.0f, 0.0f});
        // The pane has no collider and no obstacle, so a closed leaf is something to see and does
        // not itself block the doorway.
        Glass("Pane", leaf, {0.0f, 1.3f, 0.0f}, {1.4f, 2.5f, 0.04f}, false);
        Props::Shape("Rail", leaf, rs::MeshData::Box({1.44f, 0.08f, 0.07f}), Props::Paint(kTrim), {0.0f, 2.56f, 0.0f});
        Props::Shape("Handle", leaf, rs::MeshData::Box({0.04f, 0.5f, 0.1f}), Props::Paint({0.7f, 0.7f, 0.72f}), {-side * 0.6f, 1.1f, 0.0f});
        // Closed, a pane covers 0.02 to 1.42 on its side of the middle; open, its centre is at 2.1
        // and it covers 1.4 to 2.8, which clears nearly the whole doorway. The -0.12 shifts the
        // leaf toward the street, off the line of the windows. Both moves share the name \"Open\",
        // so the leaves belong to one state.
        animator->AddMove("Open", leaf->transform(), {side * 2.1f, 0.0f, -0.12f}, 0.6f);
    }
    // The flag carries the same name as the moves and starts false, so the door begins closed.
    // MartDoor gets the animator, the player's transform and the chime to work with.
    animator->AddBool("Open", false);
    auto* opener = door->AddComponent<MartDoor>();
    opener->animator = animator;
    opener->player = &player.transform();
    opener->chime = Sound(door, "door_chime", false);
}

// A shelf unit facing -z in its own space: sides, back, a base and three boards; `slots`
// receives the twelve places where an item's packs stand (four per board).
GameObject* ShelfUnit(const std::string& name, GameObject* parent, glm::vec3 position, float yaw, glm::vec3 colour,
                      std::vector<Transform*>& slots) {
    GameObject* unit = Props::Place(name, parent, position, {0.0f, yaw, 0.0f});
    const glm::vec3 size{2.4f, 1.75f, 0.45f};
    // The back panel is at +0.2 and the price strips at -0.22, which makes -z the open side. With
    // yaw 0 a unit against the back wall therefore faces the shop.
    Fitting("Back", unit, rs::MeshData::Box({size.x, size.y, 0.04f}), Props::Paint(colour * 0.85f), {0.0f, size.y * 0.5f, 0.2f});
    for (float x : {-1.18f, 1.18f})
        Fitting("Side", unit, rs::MeshData::Box({0.04f, size.y, size.z}), Props::Paint(colour), {x, size.y * 0.5f, 0.0f});
    Fitting("Base", unit, rs::MeshData::Box({size.x, 0.12f, size.z}), Props::Paint(kDark), {0.0f, 0.06f, 0.0f});
    // Board heights from bottom to top. The slots below index this array, so the row loop has to
    // match its three entries.
    const float boards[] = {0.12f, 0.62f, 1.12f};
    for (float y : boards) {
        Fitting("Board", unit, rs::MeshData::Box({size.x - 0.08f, 0.03f, size.z - 0.04f}), Props::Paint(colour), {0.0f, y, 0.0f});
        Fitting("PriceStrip", unit, rs::MeshData::Box({size.x - 0.08f, 0.05f, 0.01f}), Props::Paint({0.95f, 0.85f, 0.2f}),
                 {0.0f, y - 0.02f, -0.22f});
    }
    Fitting("Top", unit, rs::MeshData::Box({size.x, 0.03f, size.z}), Props::Paint(colour), {0.0f, size.y, 0.0f});
    auto* box = unit->AddComponent<rs::BoxCollider>();
    box->size = size;
    box->center = {0.0f, size.y * 0.5f, 0.0f};
    // The obstacle copies the collider's box, so customers walk around the same volume that stops
    // the player. The separate panels need no colliders of their own.
    auto* obstacle = unit->AddComponent<rs::NavObstacle>();
    obstacle->size = size;
    obstacle->center = box->center;
    // Slots are appended from the top board down, left to right in the unit's own space: the first
    // four are at height 1.12, the next at 0.62, the last at 0.12. Across, they sit at x -0.84,
    // -0.28, 0.28 and 0.84. A board is 0.03 thick, so adding 0.015 puts the packs on its surface.
    // Changing this order moves items to other places.
    for (int row = 2; row >= 0; --row)
        for (int k = 0; k < 4; ++k)
            slots.push_back(&Props::Place("Slot", unit, {-0.84f + 0.56f * static_cast<float>(k), boards[row] + 0.015f, -0.02f})->transform());
    return unit;
}

GameObject* Fridge(GameObject* parent, glm::vec3 position, std::vector<Transform*>& slots) {
    // The base is an ordinary shelf unit, which supplies the twelve slots, the collider and the
    // obstacle; the rest here is looks. The cabinet starts just above the unit's 1.75 height.
    GameObject* fridge = ShelfUnit("Fridge", parent, position, 0.0f, {0.92f, 0.93f, 0.95f}, slots);
    Fitting("Cabinet", fridge, rs::MeshData::Box({2.5f, 0.35f, 0.5f}), Props::Paint({0.92f, 0.93f, 0.95f}), {0.0f, 1.93f, 0.0f});
    Fitting("Light", fridge, rs::MeshData::Box({2.3f, 0.03f, 0.05f}), Props::Paint({0.8f, 0.95f, 1.0f}, 1.4f), {0.0f, 1.72f, -0.15f});
    Props::WorldText("Label", fridge, {0.0f, 1.93f, -0.26f}, 180.0f, {2.4f, 0.3f}, "COLD DRINKS", 24.0f,
              {0.1f, 0.35f, 0.7f, 1.0f});
    // Two panes 1.18 wide at -0.6 and 0.6 leave a gap of 0.02 in the middle, with a handle on
    // either side of it. They stand at -0.25, in front of the price strips at -0.22, and need no
    // collider because the unit's own box is already solid.
    for (float x : {-0.6f, 0.6f}) {
        Glass("FridgeDoor", fridge, {x, 0.95f, -0.25f}, {1.18f, 1.6f, 0.03f}, false);
        Fitting("DoorHandle", fridge, rs::MeshData::Box({0.03f, 0.5f, 0.04f}), Props::Paint({0.6f, 0.6f, 0.62f}),
                 {x > 0 ? 0.05f : -0.05f, 1.0f, -0.28f});
    }
    return fridge;
}

// What BuildCounter hands back; BuildMartScene passes `computer` on to its own caller.
struct Counter {
    CounterManager* manager = nullptr;
    GameObject* computer = nullptr;
};

// Builds the counter and everything used on it, filling in the CounterManager as the parts are
// made. `items` must already be complete, with itemIndex values that are valid positions in
// settings.items, because they are used as subscripts without a check.
Counter BuildCounter(GameObject* mart, const MartSettings& settings, const std::vector<ItemData*>& items,
                     const std::string& computerLabel) {
    Counter out;
    GameObject* counter = Props::Place("Counter", mart, {4.0f, 0.0f, 12.5f});
    GameObject* body = FixedBlock("CounterBody", counter, {0.0f, 0.48f, 0.0f}, {0.8f, 0.96f, 3.4f}, kWood);
    Obstacle(body, {0.8f, 0.96f, 3.4f});
    // The slab runs from 0.96, where the body ends, up to 1.0. This is why the objects standing on
    // the counter are placed at y 1.0.
    FixedBlock("CounterTop", counter, {0.0f, 0.98f, 0.0f}, {0.9f, 0.04f, 3.5f}, {0.25f, 0.25f, 0.28f}, false);
    FixedBlock("CounterPanel", counter, {-0.41f, 0.5f, 0.0f}, {0.02f, 0.6f, 3.2f}, kTrim, false);
    // The till: a drawer, keys and a small screen, where the receipt comes out.
    GameObject* till = Props::Place("Till", counter, {0.05f, 1.0f, -1.15f});
    Props::Shape("Drawer", till, rs::MeshData::Box({0.42f, 0.12f, 0.42f}), Props::Paint(kDark), {0.0f, 0.06f, 0.0f});
    Props::Shape("Keys", till, rs::MeshData::Wedge({0.36f, 0.08f, 0.3f}), Props::Paint({0.3f, 0.3f, 0.33f}), {0.0f, 0.16f, 0.03f},
             {0.0f, -90.0f, 0.0f});
    Props::Shape("TillScreen", till, rs::MeshData::Box({0.03f, 0.14f, 0.22f}), Props::Paint({0.3f, 0.9f, 0.5f}, 0.8f), {-0.2f, 0.28f, 0.0f});
    Props::Shape("Printer", till, rs::MeshData::Box({0.16f, 0.1f, 0.14f}), Props::Paint({0.85f, 0.85f, 0.85f}), {0.1f, 0.17f, 0.2f});

    // The computer, its screen toward the player behind the counter, at the counter's far end:
    // from where the player stands to use it, the customer and the item on sale stay in view.
    GameObject* computer = Props::Place("Computer", counter, {0.05f, 1.0f, 1.4f}, {0.0f, -90.0f, 0.0f});
    Props::Shape("Monitor", computer, rs::MeshData::Box({0.6f, 0.4f, 0.06f}), Props::Paint({0.1f, 0.1f, 0.12f}), {0.0f, 0.3f, 0.0f});
    // The screen is on the monitor's -z face, and the computer's -90 yaw turns that side to +x,
    // where the player serves.
    Props::Shape("Screen", computer, rs::MeshData::Box({0.54f, 0.34f, 0.01f}), Props::Paint({0.3f, 0.6f, 0.9f}, 0.7f), {0.0f, 0.3f, -0.035f});
    Props::Shape("Stand", computer, rs::MeshData::Box({0.08f, 0.1f, 0.08f}), Props::Paint({0.1f, 0.1f, 0.12f}), {0.0f, 0.05f, 0.0f});
    Props::Shape("Keyboard", computer, rs::MeshData::Box({0.45f, 0.02f, 0.15f}), Props::Paint({0.2f, 0.2f, 0.22f}), {0.0f, 0.01f, -0.22f});
    auto* screenBox = computer->AddComponent<rs::BoxCollider>();
    screenBox->size = {0.62f, 0.5f, 0.3f};  // no wider than the monitor, so looking past it finds the counter
    screenBox->center = {0.0f, 0.3f, 0.0f};
    // A trigger, like the boxes of the refusal board and the sale further down; the solid part
    // here is the counter body.
    screenBox->isTrigger = true;
    computer->AddComponent<ComputerScreenInteractable>()->interactionString = computerLabel;
    out.computer = computer;

    auto* manager = Props::Place("CounterManager", counter, {0.0f, 0.0f, 0.0f})->AddComponent<CounterManager>();
    out.manager = manager;

    // The counter-top model of each item, where the sale takes place.
    GameObject* shown = Props::Place("itemsAvailable", counter, {0.0f, 1.0f, 0.0f});
    for (ItemData* item : items) {
        // Looked up by itemIndex rather than by loop position, so the model matches its item even
        // if the list came in another order. The entries of itemsAvailable still follow the list,
        // and the two agree because BuildMartScene numbers the items as it appends them.
        const MartItem& design = settings.items[static_cast<std::size_t>(item->itemIndex)];
        GameObject* model = MartPacks::Pack(design.name, shown, design, {0.0f, 0.0f, 0.0f});
        model->transform().localScale = glm::vec3(1.4f);
        // The models share one spot in the middle of the counter, so they start hidden; showing
        // two at once would draw them inside each other.
        model->SetActive(false);
        manager->itemsAvailable.emplace_back(model);
    }

    GameObject* bell = Props::Place("CounterObj", counter, {0.15f, 1.0f, -0.55f});
    Props::Shape("Base", bell, rs::MeshData::Cylinder(0.07f, 0.02f, 12), Props::Paint(kDark), {0.0f, 0.01f, 0.0f});
    Props::Shape("Bell", bell, rs::MeshData::Sphere(0.06f, 12, 6), Props::Paint({0.9f, 0.75f, 0.25f}), {0.0f, 0.04f, 0.0f});
    manager->CounterObj = bell;

    // Shown while a customer whose item is out of stock waits: using it opens the refusal.
    GameObject* deal = Props::Place("DealWithCustomerObj", counter, {0.0f, 1.0f, 0.0f});
    Props::Shape("Stand", deal, rs::MeshData::Cylinder(0.02f, 0.4f, 8), Props::Paint(kDark), {0.0f, 0.2f, 0.0f});
    GameObject* board = Props::Shape("Board", deal, rs::MeshData::Box({0.04f, 0.3f, 0.5f}), Props::Paint({0.9f, 0.2f, 0.15f}, 0.4f),
                                 {0.0f, 0.5f, 0.0f});
    // The board is 0.04 thick, so 0.03 leaves each text 0.01 clear of its face. One copy looks
    // toward the player at +x and the other toward the customer at -x.
    Props::WorldText("Text", board, {0.03f, 0.0f, 0.0f}, 90.0f, {0.48f, 0.28f}, "OUT OF\nSTOCK", 9.0f, {1, 1, 1, 1});
    Props::WorldText("Text", board, {-0.03f, 0.0f, 0.0f}, -90.0f, {0.48f, 0.28f}, "OUT OF\nSTOCK", 9.0f, {1, 1, 1, 1});
    auto* dealBox = deal->AddComponent<rs::BoxCollider>();
    dealBox->size = {0.6f, 0.8f, 0.7f};
    dealBox->center = {0.0f, 0.4f, 0.0f};
    dealBox->isTrigger = true;
    deal->AddComponent<CounterZellActivator>()->interactionString = settings.Text("Counter");
    deal->SetActive(false);
    manager->DealWithCustomerObj = deal;

    // The sale: the receipt prints at the till, then the wrapped purchase waits on the counter.
    GameObject* sale = Props::Place("SaleItemObjActivator", counter, {0.0f, 1.0f, 0.0f});
    auto* saleBox = sale->AddComponent<rs::BoxCollider>();
    saleBox->size = {0.6f, 0.5f, 0.6f};
    saleBox->center = {0.0f, 0.2f, 0.0f};
    saleBox->isTrigger = true;
    auto* seller = sale->AddComponent<SaleItemZellActivator>();
    seller->interactionString = settings.Text("SaleItem");
    // This meets the till's printer: in the counter's space the receipt is at z -0.95 and y 1.2,
    // and the printer is at z -1.15 + 0.2 = -0.95 with its top at 1.22. If the till moves, this
    // has to move too.
    GameObject* receipt = Props::Place("Receipt", sale, {0.1f, 0.2f, -0.95f});
    GameObject* paper = Props::Shape("Paper", receipt, rs::MeshData::Box({0.005f, 0.22f, 0.1f}), Props::Paint({1.0f, 1.0f, 0.97f}, 0.3f),
                                 {0.0f, 0.11f, 0.0f});
    Props::Shape("Lines", paper, rs::MeshData::Box({0.007f, 0.12f, 0.07f}), Props::Paint({0.3f, 0.3f, 0.3f}), {0.0f, 0.0f, 0.0f});
    // The paper starts as a sliver, 0.22 * 0.05 = 0.011 tall, and the animation stretches it to
    // full size at an even pace. It grows upward from the printer because its centre is raised by
    // half its height, which puts the lower edge at the scaled object's origin.
    receipt->transform().localScale = {1.0f, 0.05f, 1.0f};
    auto* printer = receipt->AddComponent<rs::Animator>();
    // The flag is already true, so what holds the printing back is the disabled animator and the
    // hidden receipt, not the state.
    printer->AddBool("Print", true);
    printer->AddScale("Print", receipt->transform(), glm::vec3(1.0f), 2.4f, rs::Ease::Linear);
    printer->SetEnabled(false);
    // With playOnAwake set, the receipt and the bag bring their sounds with them when they appear,
    // whereas the door chime waits for a call.
    Sound(receipt, "receipt_printer", true);
    receipt->SetActive(false);
    seller->Receipt = receipt;
    GameObject* bag = Props::Place("FinalProduct", sale, {0.0f, 0.0f, 0.0f});
    Props::Shape("Bag", bag, rs::MeshData::RoundedBox({0.26f, 0.3f, 0.18f}, 0.02f), Props::Paint({0.92f, 0.85f, 0.62f}), {0.0f, 0.15f, 0.0f});
    Props::Shape("Logo", bag, rs::MeshData::Box({0.27f, 0.1f, 0.1f}), Props::Paint({0.85f, 0.12f, 0.10f}), {0.0f, 0.17f, 0.0f});
    Sound(bag, "cash_register", true);
    bag->SetActive(false);
    seller->FinalProduct = bag;
    GameObject* sparkle = Props::Place("particles", sale, {0.0f, 0.01f, 0.0f});
    Props::Shape("Ring", sparkle, rs::MeshData::Torus(0.24f, 0.015f, 24, 6), Props::Paint({1.0f, 0.85f, 0.2f}, 1.5f), {0.0f, 0.0f, 0.0f});
    for (int k = 0; k < 6; ++k) {
        // 1.047 is about a sixth of a full turn in radians, so the six sparks stand 60 degrees
        // apart, just outside the ring's radius of 0.24. Their heights repeat every three, 0.08,
        // 0.13 and 0.18, so sparks opposite each other are level.
        const float a = static_cast<float>(k) * 1.047f;
        Props::Shape("Spark", sparkle, rs::MeshData::Sphere(0.02f, 6, 4), Props::Paint({1.0f, 0.95f, 0.5f}, 2.0f),
                 {0.26f * std::cos(a), 0.08f + 0.05f * static_cast<float>(k % 3), 0.26f * std::sin(a)});
    }
    seller->particles = sparkle;
    // The parent is switched off in addition to the receipt and the bag, so switching it on does
    // not by itself reveal those two. The sparkle has no switch of its own set here.
    sale->SetActive(false);
    manager->SaleItemObjActivator = sale;

    // Two units to the player's side of the counter and 2.1 up, turned to look down across it at
    // the customer. The object starts inactive, so this view is not used until something activates
    // it.
    GameObject* camera = Props::Place("CounterCamera", counter, {2.0f, 2.1f, 0.0f}, {-35.0f, 90.0f, 0.0f});
    camera->AddComponent<rs::Camera>()->depth = 4.0f;
    camera->SetActive(false);
    manager->CounterCamera = camera;

    manager->AngryCustomer = MartPacks::MoodIcon(Icon::MoodAngry);
    manager->Happycustomer = MartPacks::MoodIcon(Icon::MoodHappy);
    manager->ExcitedCustomer = MartPacks::MoodIcon(Icon::MoodExcited);
    return out;
}

void BuildCustomers(const MartSettings& settings) {
    // A separate root at the origin, not a child of the mart. Root and groups are unmoved, so the
    // coordinates below are world positions and must be kept in step with the shelves and the
    // counter by hand.
    GameObject* root = GameObject::Create("CustomerManager");
    auto* manager = root->AddComponent<CustomerManager>();
    manager->Customers = CustomerTemplates::Make(settings.CustomerShoppingTimings, GameClips::Get("customer_served"));
    manager->MaxNumberOfCustomersCanSpawn = settings.MaxNumberOfCustomersCanSpawn;
    // Makes a group of named spots and appends their transforms to `out` in list order. The first
    // spot takes the bare name and later ones a number, such as Queue and Queue (1). The group has
    // the same name as its first spot, so use the manager's lists rather than a search by name.
    const auto spots = [root](const std::string& name, const std::vector<glm::vec3>& places, std::vector<Ref<Transform>>& out) {
        GameObject* group = Props::Place(name, root, {0.0f, 0.0f, 0.0f});
        for (std::size_t k = 0; k < places.size(); ++k) {
            const std::string spot = k == 0 ? name : name + " (" + std::to_string(k) + ")";
            out.emplace_back(&Props::Place(spot, group, places[k])->transform());
        }
    };
    // Both lie on the apron outside the door, which covers z 5 to 9, so customers start on
    // walkable ground. The WentBackPosition spots lie on it as well.
    spots("spawnPoints", {{-1.0f, 0.0f, 6.6f}, {1.0f, 0.0f, 6.4f}}, manager->spawnPoints);
    // Six places in front of the back wall units and the side shelf. MartSettings limits a wave to
    // six customers to match, so removing a spot means lowering that limit as well.
    spots("StorePosition",
          {{-4.4f, 0.0f, 15.4f}, {1.3f, 0.0f, 15.4f}, {-1.6f, 0.0f, 15.4f}, {-5.5f, 0.0f, 12.3f}, {-2.6f, 0.0f, 14.6f}, {-5.5f, 0.0f, 13.7f}},
          manager->StorePosition);
    spots("Queue", {{2.4f, 0.0f, 10.8f}, {1.5f, 0.0f, 10.0f}}, manager->Queue);
    spots("WentBackPosition", {{-3.5f, 0.0f, 6.2f}, {3.5f, 0.0f, 6.4f}}, manager->WentBackPosition);
    // The customer being served stands before the counter's middle, facing the player.
    manager->CounterPosition = Props::Place("CounterPosition", root, {3.0f, 0.0f, 12.5f}, {0.0f, -90.0f, 0.0f});
}

}  // namespace

MartScene BuildMartScene(const MartSettings& settings, GameObject& player, const std::string& computerLabel) {
    MartScene out;
    GameObject* mart = GameObject::Create("Mart");
    // The fixed fittings (walls, frames, lights, shelf boards) merge by look into a few draws;
    // what moves, opens or lights up keeps its own renderer.
    PropBatch fittings("Fittings", mart);
    // The batch has to be open before the first builder runs, because Fitting asks for the current
    // one at each call. It stays in scope until the function returns, so the counter's fixed
    // blocks join it too.
    BuildShell(mart);
    BuildDoor(mart, player);
    // The pavement's top is at 0.012 + 0.01 = 0.022, a little below the shop floor at 0.04. It
    // ends at z 9, where the indoor floor begins, so the two walkable areas meet in the doorway.
    GameObject* apron = FixedBlock("MartApron", mart, {0.0f, 0.012f, 7.0f}, {18.0f, 0.02f, 4.0f}, {0.56f, 0.56f, 0.54f}, false);
    Walkable(apron, {18.0f, 0.02f, 4.0f});

    // Filled by the four units in call order, twelve slots apiece, 48 in total. Items 0 to 11 go
    // to the first shelf, 12 to 23 to the second, 24 to 35 into the fridge and 36 to 47 to the
    // side shelf, so the order in the settings decides what is sold from the fridge. The built-in
    // list of 36 leaves the side shelf empty.
    std::vector<Transform*> slots;
    ShelfUnit("Shelf", mart, {-4.4f, kFloorTop, 16.55f}, 0.0f, kShelf, slots);
    ShelfUnit("Shelf", mart, {-1.6f, kFloorTop, 16.55f}, 0.0f, kShelf, slots);
    Fridge(mart, {1.3f, kFloorTop, 16.55f}, slots);
    ShelfUnit("Shelf", mart, {-6.55f, kFloorTop, 13.0f}, -90.0f, kShelf, slots);
    if (settings.items.size() > slots.size())
        Log::Warning("Mart: {} items but {} shelf places; the rest have no shelf models", settings.items.size(), slots.size());

    GameObject* stock = GameObject::Create("SaleItems");
    for (std::size_t k = 0; k < settings.items.size(); ++k) {
        const MartItem& design = settings.items[k];
        GameObject* holder = GameObject::Create(design.name, stock);
        // An item past the last slot stays at the origin without shelf models, yet still gets its
        // ItemData below and so keeps its place in the list.
        if (k < slots.size()) {
            // The holder copies the slot's world position and rotation instead of becoming its
            // child, so packs on the side shelf turn with it while the stock stays under its own
            // root.
            holder->transform().SetPosition(slots[k]->position());
            holder->transform().SetRotation(slots[k]->rotation());
            MartPacks::ShelfModels(*holder, design);
        }
        auto* item = holder->AddComponent<ItemData>();
        item->itemNames = design.name;
        item->ItemPrice = design.price;
        // The index must equal the position in out.items, since BuildCounter uses it to find the
        // item's design.
        item->itemIndex = static_cast<int>(k);
        item->itemImages = MartPacks::Picture(design);
        out.items.push_back(item);
    }

    // Comes after the loop because the counter makes one model for each finished item.
    Counter counter = BuildCounter(mart, settings, out.items, computerLabel);
    out.computer = counter.computer;
    BuildCustomers(settings);

    // It starts in front of the player's first view (toward the forecourt) and turns back in
    // through the door, round the counter's end to the computer.
    out.marketRoute = {{3.4f, 0.03f, 5.4f}, {1.6f, 0.03f, 5.3f}, {0.3f, 0.03f, 7.0f}, {0.0f, 0.05f, 9.8f},
                       {2.6f, 0.05f, 14.9f}, {5.0f, 0.05f, 14.9f}, {5.4f, 0.05f, 13.9f}};
    // Both routes pass the counter at z 14.9, clear of its end at 14.25, and go through the
    // doorway near x 0. The way in ends at z 13.9, level with the computer (12.5 + 1.4). Heights
    // drop from 0.05 indoors to 0.02 outside, following the ground.
    out.gasStationRoute = {{5.4f, 0.05f, 13.4f}, {5.0f, 0.05f, 14.9f}, {2.6f, 0.05f, 14.9f}, {0.0f, 0.05f, 10.2f},
                           {0.0f, 0.02f, 7.0f}, {1.5f, 0.02f, -1.0f}, {1.2f, 0.02f, -6.2f}};
    return out;
}
