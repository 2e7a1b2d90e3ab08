/*
 * Builds the mart's goods as small models and paints matching flat pictures of them. Both start
 * from the item's pack name, which ShapeOf turns into a size and a roundness, so a change to its
 * table alters the model and the picture together. Models are assembled from a body, a label band
 * and for some packs a cap, with meshes shared through MeshOf; pictures are painted only when
 * needed.
 */
#include "scenes/MartPacks.h"

#include <map>

#include "platform/render/Bitmap.h"
#include "platform/render/BitmapPainter.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "scenes/GamePlayProps.h"
#include "scenes/HudWidgets.h"

namespace {

// For round packs only x and y shape the cylinder, so the table keeps z equal to x.
struct Shape {
    glm::vec3 size;  // bounding box
    bool round;
};

// An unknown pack name gets the box's shape, so the "box" entry must stay in the table: `at`
// throws without it.
Shape ShapeOf(const std::string& pack) {
    static const std::map<std::string, Shape> shapes = {
        {"can", {{0.08f, 0.12f, 0.08f}, true}},    {"bottle", {{0.07f, 0.22f, 0.07f}, true}},
        {"bag", {{0.15f, 0.2f, 0.06f}, false}},     {"bar", {{0.16f, 0.05f, 0.07f}, false}},
        {"carton", {{0.08f, 0.2f, 0.08f}, false}},  {"cup", {{0.09f, 0.1f, 0.09f}, true}},
        {"box", {{0.13f, 0.18f, 0.06f}, false}},    {"jerrycan", {{0.14f, 0.24f, 0.08f}, false}},
    };
    auto it = shapes.find(pack);
    return it == shapes.end() ? shapes.at("box") : it->second;
}

// Meshes are shared by every pack of a shape: the shop holds a few hundred of them.
std::shared_ptr<rs::Mesh> MeshOf(const std::string& pack, bool band) {
    // Weak pointers let a mesh go once no renderer uses it. An expired entry fails the lock below
    // and is replaced by a new mesh under the same key.
    static std::map<std::string, std::weak_ptr<rs::Mesh>> cache;
    const std::string key = pack + (band ? "#band" : "");
    if (auto live = cache[key].lock()) return live;
    const Shape s = ShapeOf(pack);
    glm::vec3 size = s.size;
    // The band is 2% wider than the body so that its surface lies just outside and does not
    // flicker against it. For a can, 0.08 by 0.12 gives a band 0.0816 wide and 0.042 high.
    if (band) size = {size.x * 1.02f, size.y * 0.35f, size.z * 1.02f};
    rs::MeshData data = s.round ? rs::MeshData::Cylinder(size.x * 0.5f, size.y, 10)
                                : (pack == "bag" ? rs::MeshData::RoundedBox(size, 0.02f) : rs::MeshData::Box(size));
    auto mesh = rs::Mesh::Create(std::move(data), key);
    cache[key] = mesh;
    return mesh;
}

GameObject* Part(const std::string& name, GameObject* parent, std::shared_ptr<rs::Mesh> mesh, std::shared_ptr<rs::Material> m,
                 glm::vec3 position) {
    GameObject* o = GamePlayProps::Place(name, parent, position);
    auto* r = o->AddComponent<rs::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->material = std::move(m);
    return o;
}

}  // namespace

// `position` is the middle of the pack's base. The body is raised by half its height to stand on
// it: a can's body is centred at 0.06 and its label at 0.054, slightly below the middle.
GameObject* MartPacks::Pack(const std::string& name, GameObject* parent, const MartItem& item, const glm::vec3& position) {
    const Shape s = ShapeOf(item.pack);
    GameObject* pack = GamePlayProps::Place(name, parent, position);
    Part("Body", pack, MeshOf(item.pack, false), GamePlayProps::Paint(item.colour), {0.0f, s.size.y * 0.5f, 0.0f});
    Part("Label", pack, MeshOf(item.pack, true), GamePlayProps::Paint({0.96f, 0.96f, 0.94f}), {0.0f, s.size.y * 0.45f, 0.0f});
    // The cap borrows the cup's band mesh, 0.035 high. On a bottle it is centred at 0.23 and
    // reaches down to about 0.2125, below the 0.22 top, so no gap shows.
    if (item.pack == "bottle" || item.pack == "jerrycan")
        Part("Cap", pack, MeshOf("cup", true), GamePlayProps::Paint(item.colour * 0.6f), {0.0f, s.size.y + 0.01f, 0.0f});
    return pack;
}

void MartPacks::ShelfModels(GameObject& holder, const MartItem& item) {
    // The smaller value is 0.125, which puts the four packs at -0.1875, -0.0625, 0.0625 and
    // 0.1875, centred on the holder.
    const float spacing = std::min(0.13f, 0.5f / 4.0f);
    for (int k = 0; k < 4; ++k) {
        GameObject* pack = Pack("Pack", &holder, item, {(static_cast<float>(k) - 1.5f) * spacing, 0.0f, 0.0f});
        // Each pack starts hidden, so a new shelf looks empty until packs are switched on.
        pack->SetActive(false);
    }
}

// The item is copied into the painter, because painting may happen after `design` is gone.
std::shared_ptr<rs::Texture> MartPacks::Picture(const MartItem& design) {
    // Painted when first shown, not while the station is built.
    return rs::Texture::Generate([item = design] {
        rs::Bitmap bitmap(96, 96, {0, 0, 0, 0});
        rs::BitmapPainter paint(bitmap);
        const glm::vec4 c(item.colour, 1.0f);
        const glm::vec4 dark(item.colour * 0.55f, 1.0f);
        const glm::vec4 outline(0.05f, 0.05f, 0.08f, 1.0f);
        const glm::vec4 label(0.97f, 0.97f, 0.95f, 1.0f);
        const Shape s = ShapeOf(item.pack);
        // The pack's front, scaled to fill the picture's height.
        const float h = 0.8f, w = std::clamp(s.size.x / s.size.y * h, 0.3f, 0.8f);
        // The width follows the pack's proportions within limits: a can gets 0.53, a bottle's 0.25
        // is raised to 0.3, and a bar's 2.56 is cut to 0.8. A bottle therefore spans 0.35 to 0.65.
        const glm::vec2 mn{0.5f - w * 0.5f, 0.1f}, mx{0.5f + w * 0.5f, 0.9f};
        const float corner = s.round ? w * 0.25f : 0.04f;
        paint.RoundedRect(mn, mx, corner, rs::Paint(c, dark), 0.03f);
        paint.RoundedRect(mn, mx, corner, rs::Paint(outline), 0.03f);
        // Painted after the outline, so it covers the part of the outline that falls inside the
        // pack.
        paint.RoundedRect(mn, mx, corner, rs::Paint(c, dark));
        paint.RoundedRect({mn.x, 0.42f}, {mx.x, 0.62f}, 0.0f, rs::Paint(label));
        paint.Circle({0.5f, 0.52f}, 0.07f, rs::Paint(c));
        // The same two packs get a cap in Pack, so keep both tests in step. The cap ends at 0.12,
        // past the pack's edge at 0.1, so the two join.
        if (item.pack == "bottle" || item.pack == "jerrycan")
            paint.RoundedRect({0.42f, 0.02f}, {0.58f, 0.12f}, 0.02f, rs::Paint(dark));
        return bitmap;
    });
}

std::shared_ptr<rs::Texture> MartPacks::MoodIcon(Icon icon) { return HudWidgets::IconTexture(icon); }
