/*
 * Picks the camera to draw with and converts between world, view and screen space. Both directions
 * use the same view and projection matrices, so picking rays and projected points agree if given
 * the same size.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Engine.h"

namespace rs {

Camera* Camera::Active(Engine& engine) {
    std::vector<Camera*> cameras;
    engine.VisitObjects(false, [&](GameObject& o) {
        for (Camera* c : o.GetComponents<Camera>())
            if (c->enabled()) cameras.push_back(c);
        return true;
    });
    return Deepest(cameras);
}

Camera* Camera::Deepest(const std::vector<Camera*>& cameras) {
    Camera* best = nullptr;
    for (Camera* c : cameras)
        if (!best || c->depth > best->depth) best = c;
    return best;
}

glm::mat4 Camera::ViewMatrix() const {
    glm::mat4 world = glm::translate(glm::mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    return glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    // These limits keep the matrix finite and invertible: near stays above zero, far stays beyond
    // near, and a bad angle or aspect gets a default.
    float nearP = std::max(nearClipPlane, 1e-4f);
    float farP = std::max(farClipPlane, nearP * 1.001f);
    float fov = std::clamp(std::isfinite(fieldOfView) ? fieldOfView : 60.0f, 1.0f, 179.0f);
    if (!(aspect > 0.0f) || !std::isfinite(aspect)) aspect = 16.0f / 9.0f;
    return glm::perspective(glm::radians(fov), aspect, nearP, farP);
}

Ray Camera::ViewportPointToRay(glm::vec2 vp, float aspect) const {
    glm::mat4 inv = glm::inverse(ProjectionMatrix(aspect) * ViewMatrix());
    glm::vec2 ndc = vp * 2.0f - 1.0f;
    glm::vec4 a = inv * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 b = inv * glm::vec4(ndc, 1.0f, 1.0f);
    // Unprojected points must be divided by w before they are subtracted. The ray starts at the
    // near one, not at the camera's position.
    glm::vec3 pa = glm::vec3(a) / a.w, pb = glm::vec3(b) / b.w;
    return {pa, glm::normalize(pb - pa)};
}

Ray Camera::ScreenPointToRay(glm::vec2 p, glm::vec2 size) const {
    // Avoids dividing by zero when the window has no size.
    size = glm::max(size, glm::vec2(1.0f));
    return ViewportPointToRay(p / size, size.x / size.y);
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world, glm::vec2 size) const {
    size = glm::max(size, glm::vec2(1.0f));
    glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    glm::vec4 clip = ProjectionMatrix(size.x / size.y) * view;
    // A point level with the camera has no projection, so x and y are 0.
    if (std::abs(clip.w) < 1e-9f) return {0, 0, -view.z};
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // View space looks down -z, so z is negated and comes out negative behind the camera; check it
    // before using x and y.
    return {(ndc.x * 0.5f + 0.5f) * size.x, (ndc.y * 0.5f + 0.5f) * size.y, -view.z};
}

}  // namespace rs
