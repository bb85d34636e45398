#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"

class dtCrowd;

namespace engine {

class NavMeshAgent;

/// The navigation of one world: the mesh, built with Recast from the static colliders marked
/// `navigationStatic` whenever a scene has loaded (or when `bake` is called), and the DetourCrowd that
/// moves every `NavMeshAgent` once per frame after the late updates.
class NavigationWorld : public WorldSystem {
public:
    NavigationWorld();
    ~NavigationWorld() override;

    /// The navigation of `world`, made on first use.
    static NavigationWorld& of(World& world);
    /// The navigation of the running world, made on first use.
    static NavigationWorld& current() { return of(World::get()); }

    /// Builds the mesh for the scene that has just loaded.
    void sceneLoaded(const Scene& scene) override;
    /// Moves the agents by the frame's time.
    void lateFrame() override;
    /// Lets go of every agent and the crowd.
    void shutdown() override;

    /// Rebuilds the mesh from the marked static colliders now; answers whether anything is walkable.
    bool bake();
    /// Rebuilds the mesh from given world-space triangles and solid blocks.
    bool bake(const std::vector<glm::vec3>& vertices, const std::vector<int>& indices,
              const std::vector<NavMeshVolume>& solids = {});
    /// The settings used by `bake`.
    NavMeshBuildSettings& buildSettings() { return settings_; }
    /// The mesh (built on first use if no scene load has built it yet).
    const NavMesh& navMesh() const;
    /// Moves every agent by `dt` seconds now (the frame does this with its delta time).
    void updateAgents(float dt);
    /// Number of agents on the mesh.
    int activeAgents() const;

    /// The nearest point of the mesh within `maxDistance`, or none.
    std::optional<glm::vec3> samplePosition(const glm::vec3& p, float maxDistance) const;
    /// A walking path between two points.
    NavMeshPath calculatePath(const glm::vec3& from, const glm::vec3& to) const;
    /// A random point reachable from `from` within `radius` (0: anywhere), from the world's random source.
    std::optional<glm::vec3> randomReachablePoint(const glm::vec3& from, float radius) const;

    // --- used by agents
    /// An agent became enabled.
    void addAgent(NavMeshAgent* a);
    /// An agent went away or was disabled.
    void removeAgent(NavMeshAgent* a);
    /// An agent's parameters changed.
    void agentChanged(NavMeshAgent* a);
    /// Asks the crowd to walk an agent to its target.
    bool requestTarget(NavMeshAgent* a);
    /// Puts an agent on the mesh near `p`.
    bool place(NavMeshAgent* a, const glm::vec3& p);
    /// The crowd, for the agents' read-outs.
    dtCrowd* crowd() const { return crowd_; }

private:
    void ensureBaked() const;
    void makeCrowd(int capacity);
    void releaseCrowd();
    void placeAll();
    std::uint64_t seenStep_ = 0;
    bool needsBake_ = true;
    NavMesh mesh_;
    NavMeshBuildSettings settings_;
    dtCrowd* crowd_ = nullptr;
    int capacity_ = 0;
    std::vector<NavMeshAgent*> agents_;
};

} // namespace engine
