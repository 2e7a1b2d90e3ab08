// Static batching: meshes merge by look, and by cell when the batch is split for culling.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine_test_support.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBatch.h"
#include "platform/render/MeshRenderer.h"

namespace rs::testing {
namespace {

struct Built {
    int triangles;
    glm::vec3 min, max;
    bool casts;
};

std::vector<Built> BuildUnder(MeshBatch& batch, const std::string& name) {
    GameObject* parent = GameObject::Create(name);
    batch.Build("Batch", parent);
    std::vector<Built> out;
    for (MeshRenderer* r : parent->GetComponentsInChildren<MeshRenderer>())
        out.push_back({static_cast<int>(r->mesh->Data().TriangleCount()), r->mesh->BoundsMin(), r->mesh->BoundsMax(), r->castShadows});
    return out;
}

glm::mat4 At(float x, float z) { return glm::translate(glm::mat4(1.0f), {x, 0.0f, z}); }

// A prop big enough (72 triangles) to be worth a draw of its own, one metre square.
MeshData Prop() { return MeshData::Plane({1.0f, 1.0f}, 6); }

TEST_F(EngineTest, BatchMergesByLookAndSplitsByCellWhenAsked) {
    const auto grey = std::make_shared<Material>(glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    const auto greyAgain = std::make_shared<Material>(glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    const auto red = std::make_shared<Material>(glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    auto fill = [&](MeshBatch& batch) {
        batch.Add(Prop(), At(1.0f, 1.0f), grey);
        batch.Add(Prop(), At(5.0f, 2.0f), greyAgain);  // same look, same cell
        batch.Add(Prop(), At(30.0f, 1.0f), grey);      // same look, the next cell east
        batch.Add(Prop(), At(-3.0f, 1.0f), grey);      // west of the origin: a cell of its own
        batch.Add(Prop(), At(2.0f, 2.0f), red);
        batch.Add(Prop(), At(3.0f, 3.0f), grey, false);  // casts no shadow: apart
    };

    MeshBatch whole;
    fill(whole);
    std::vector<Built> looks = BuildUnder(whole, "Whole");
    ASSERT_EQ(looks.size(), 3u);
    EXPECT_EQ(looks[0].triangles, 4 * 72);
    EXPECT_TRUE(whole.Empty());

    MeshBatch split(20.0f);
    fill(split);
    std::vector<Built> cells = BuildUnder(split, "Split");
    ASSERT_EQ(cells.size(), 5u);
    EXPECT_EQ(cells[0].triangles, 2 * 72);
    EXPECT_NEAR(cells[0].min.x, 0.5f, 1e-5f);
    EXPECT_NEAR(cells[0].max.x, 5.5f, 1e-5f);
    EXPECT_NEAR(cells[1].min.x, 29.5f, 1e-5f) << "a far cell's box is its own, so it can be left out";
    EXPECT_NEAR(cells[2].max.x, -2.5f, 1e-5f);
    EXPECT_FALSE(cells[4].casts);
}

TEST_F(EngineTest, BatchKeepsAMeshWholeAndGathersSharesTooSmallForADraw) {
    const auto grey = std::make_shared<Material>(glm::vec4(0.5f));
    MeshBatch batch(10.0f);
    batch.Add(Prop(), At(9.8f, 0.0f), grey);                               // reaches over x = 10
    batch.Add(MeshData::Plane({30.0f, 30.0f}, 8), At(0.0f, 0.0f), grey);  // wider than a cell
    batch.Add(MeshData::Box(), At(-25.0f, 0.0f), grey);                   // a few triangles here
    batch.Add(MeshData::Box(), At(45.0f, 0.0f), grey);                    // and there
    std::vector<Built> cells = BuildUnder(batch, "Yard");
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].triangles, 72 + 128) << "the prop on the edge and the wide plane share the cell of their centres";
    EXPECT_NEAR(cells[0].max.x, 15.0f, 1e-5f);
    EXPECT_EQ(cells[1].triangles, 24);
    EXPECT_NEAR(cells[1].min.x, -25.5f, 1e-5f);
    EXPECT_NEAR(cells[1].max.x, 45.5f, 1e-5f);
}

}  // namespace
}  // namespace rs::testing
