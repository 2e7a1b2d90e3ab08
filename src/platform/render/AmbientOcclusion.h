#pragma once
// Ambient occlusion baked into a mesh's vertices once, at build time, so corners, the ground
// under a roof and the foot of a wall read darker at no cost per pixel. Occluders are world
// boxes; rays leave each vertex over the hemisphere around its normal.
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/render/MeshData.h"

namespace rs {

struct OcclusionBox {
    glm::vec3 min{0.0f}, max{0.0f};
};

class AmbientOcclusion {
public:
    // Multiplies each vertex's occlusion by the share of `rays` rays (within `reach` metres)
    // that escape the boxes, kept at or above 1 - `strength`. `toWorld` places the mesh.
    static void Bake(MeshData& mesh, const glm::mat4& toWorld, const std::vector<OcclusionBox>& boxes, float reach = 6.0f,
                     float strength = 0.7f, int rays = 24);
    // Darkens vertices near the ground plane at `groundY` (world), fading out by `height`
    // above it: the contact shadow at the foot of walls, posts and car bodies.
    static void GroundContact(MeshData& mesh, const glm::mat4& toWorld, float groundY, float height, float strength = 0.45f);
    // A box through `toWorld` as its world bounds.
    static OcclusionBox BoundsOf(const MeshData& mesh, const glm::mat4& toWorld);
};

}  // namespace rs
