/*
 * Builds props in layers: a placed empty object, then a mesh and material on it, then a box with
 * an optional collider. World signs start from the same placed object. Live batches form a stack
 * linked through the batch objects, and each turns its collected meshes into scene objects when it
 * is destroyed.
 */
#include "scenes/GamePlayProps.h"

#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilders.h"

std::shared_ptr<rs::Material> GamePlayProps::Paint(const glm::vec3& colour, float emission) {
    auto m = std::make_shared<rs::Material>(glm::vec4(colour, 1.0f));
    // Emission scales the colour: 0.5 on (0.8, 0.4, 0.2) glows at (0.4, 0.2, 0.1). Zero or less
    // leaves the material's emission unset.
    if (emission > 0.0f) m->SetEmission(glm::vec4(colour * emission, 1.0f));
    return m;
}

GameObject* GamePlayProps::Shape(const std::string& name, GameObject* parent, const rs::MeshData& mesh,
                                 std::shared_ptr<rs::Material> material, const glm::vec3& position,
                                 const glm::vec3& eulerDegrees) {
    GameObject* o = Place(name, parent, position, eulerDegrees);
    auto* renderer = o->AddComponent<rs::MeshRenderer>();
    renderer->mesh = rs::Mesh::Create(mesh, name);
    renderer->material = std::move(material);
    return o;
}

GameObject* GamePlayProps::Block(const std::string& name, GameObject* parent, const glm::vec3& position,
                                 const glm::vec3& size, const glm::vec3& colour, bool solid) {
    GameObject* o = Shape(name, parent, rs::MeshData::Box(size), Paint(colour), position);
    if (solid) o->AddComponent<rs::BoxCollider>()->size = size;
    return o;
}

GameObject* GamePlayProps::Place(const std::string& name, GameObject* parent, const glm::vec3& position,
                                 const glm::vec3& eulerDegrees) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().localPosition = position;
    o->transform().localRotation = Transform::Euler(eulerDegrees);
    return o;
}

rs::Text* GamePlayProps::WorldText(const std::string& name, GameObject* parent, const glm::vec3& position, float yaw,
                                   glm::vec2 size, const std::string& text, float fontSize, glm::vec4 colour, bool bold) {
    GameObject* o = Place(name, parent, position, {0.0f, yaw, 0.0f});
    o->AddComponent<rs::Canvas>()->renderMode = rs::CanvasRenderMode::WorldSpace;
    // The canvas is laid out at 100 units per metre and scaled back by 0.01, so a 2 by 0.5 sign is
    // 200 by 50 units. The font size is in those units, not metres.
    o->AddComponent<rs::RectTransform>()->sizeDelta = size * 100.0f;
    o->transform().localScale = glm::vec3(0.01f);
    rs::Text* t = rs::ui::CreateLabel("Text", o, {0.5f, 0.5f}, {0.0f, 0.0f}, size * 100.0f, text, fontSize);
    t->color = colour;
    t->bold = bold;
    t->wrap = false;  // a sign is one line: a narrow box must not break its word
    return t;
}

PropBatch::PropBatch(std::string name, GameObject* under, float cellSize)
    : outer_(current_), name_(std::move(name)), under_(under), batch_(cellSize) {
    current_ = this;
}

PropBatch::~PropBatch() {
    // Restored before building, so the enclosing batch is current again while this one ends.
    // Batches must therefore end in reverse order of creation, and `under_` must still exist here.
    current_ = outer_;
    batch_.Build(name_, under_ ? under_ : GameObject::Create(name_));
}
