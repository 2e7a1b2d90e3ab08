/*
 * Grows one box around the world bounds of the active renderers under an object.
 */
#include "core/TransformExtensions.h"

Bounds TransformExtensions::EncapsulateBounds(GameObject& object) {
    Bounds box;
    for (Component* c : object.GetComponentsInChildren<Component>()) {
        // Renderers are recognised by the RendererBounds interface, so a new component type that
        // implements it is included without a change here.
        auto* renderer = dynamic_cast<RendererBounds*>(c);
        if (renderer && c->isActiveAndEnabled()) box.Encapsulate(renderer->worldBounds());
    }
    return box;
}
