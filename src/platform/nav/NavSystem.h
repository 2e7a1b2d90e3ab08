#pragma once
// The scene's navigation: bakes the navmesh from NavWalkable/NavObstacle markers when a scene
// finishes loading, owns the crowd, and after every LateUpdate steps the agents in game time
// and writes their objects' transforms.
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMeshBuilder.h"

namespace rs {

class NavMeshAgent;

class NavSystem : public EngineModule {
public:
    // The engine's navigation, added on first use. Start-up should call this once so the
    // module exists before the first scene loads.
    static NavSystem& Of(Engine& engine);

    explicit NavSystem(Engine& engine) : engine_(engine) {}

    NavBuildSettings settings;
    int maxAgents = 128;

    void OnSceneLoaded(Engine&, Scene&) override { Rebuild(); }
    void LateFrame(Engine&) override;

    // Bakes again from the markers in the open scenes; agents are placed anew.
    void Rebuild();
    std::shared_ptr<const NavMesh> Mesh();
    NavCrowd* Crowd();

    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    // Puts the agent on the mesh if it is not yet; false when there is no mesh under it.
    bool Place(NavMeshAgent& agent);

private:
    void EnsureMesh();
    void SyncParams(NavMeshAgent& agent);
    void WriteTransform(NavMeshAgent& agent, float dt);

    Engine& engine_;
    std::shared_ptr<NavMesh> mesh_;
    std::unique_ptr<NavCrowd> crowd_;
    bool dirty_ = true;
    std::vector<Ref<NavMeshAgent>> agents_;
};

}  // namespace rs
