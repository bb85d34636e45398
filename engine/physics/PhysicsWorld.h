#pragma once
#include <bitset>
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"

class btDiscreteDynamicsWorld;
class btCollisionObject;

namespace engine {

class Collider;
class Rigidbody;

/// The physics simulation of one world, on Bullet. Each fixed step it brings bodies and static colliders
/// up to date with moved transforms, advances the simulation, writes dynamic bodies back to their objects
/// and reports the contacts and trigger entries that began in that step, in a fixed order (by collider
/// creation), so the same inputs always give the same results. Queries see bodies and moved colliders as
/// the last step left them (call `syncTransforms` to take in moves made since); added and removed colliders
/// count at once.
class PhysicsWorld : public WorldSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    /// The physics of `world`, made on first use.
    static PhysicsWorld& of(World& world);
    /// The physics of the running world, made on first use.
    static PhysicsWorld& current() { return of(World::get()); }

    /// Advances the simulation by one fixed step and reports the contacts that began in it.
    void physicsStep(float dt) override;
    /// Releases every Bullet object.
    void shutdown() override;

    /// World gravity.
    glm::vec3 gravity() const { return gravity_; }
    /// Sets the world gravity (wakes every body).
    void setGravity(const glm::vec3& g);
    /// Makes two layers pass through each other (or collide again).
    void ignoreLayerCollision(int a, int b, bool ignore);
    /// Whether two layers pass through each other.
    bool layersIgnored(int a, int b) const;

    /// See `Physics::lineCast`.
    std::optional<RaycastHit> lineCast(const glm::vec3& from, const glm::vec3& to, LayerMask mask,
                                       QueryTriggers triggers);
    /// See `Physics::rayCast`.
    std::optional<RaycastHit> rayCast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                      LayerMask mask, QueryTriggers triggers);
    /// See `Physics::rayCastAll`.
    std::vector<RaycastHit> rayCastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                       LayerMask mask, QueryTriggers triggers);
    /// See `Physics::sphereCastAll`.
    std::vector<RaycastHit> sphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                          float maxDistance, LayerMask mask, QueryTriggers triggers);
    /// See `Physics::overlapSphere`.
    std::vector<Collider*> overlapSphere(const glm::vec3& center, float radius, LayerMask mask,
                                         QueryTriggers triggers);
    /// Brings bodies and colliders up to date with moved transforms.
    void syncTransforms();
    /// Every enabled collider, in creation order.
    std::vector<Collider*> colliders() const;
    /// Number of fixed steps simulated.
    std::uint64_t stepCount() const { return steps_; }
    /// The Bullet world underneath, for kits that drive Bullet directly (vehicles).
    btDiscreteDynamicsWorld* bulletWorld();

    // --- used by colliders and bodies
    /// A collider became enabled.
    void addCollider(Collider* c);
    /// A collider is going away or was disabled.
    void removeCollider(Collider* c);
    /// A collider's shape or kind changed.
    void colliderChanged(Collider* c);
    /// A body became enabled.
    void addBody(Rigidbody* b);
    /// A body is going away or was disabled.
    void removeBody(Rigidbody* b);
    /// A body's kind (kinematic or dynamic) changed.
    void bodyChanged(Rigidbody* b);
    /// Changes whenever a collider marked for the navigation mesh comes, goes or is (un)marked.
    std::uint64_t navigationGeometryVersion() const { return navVersion_; }
    /// Notes a change of the navigation geometry.
    void navigationGeometryChanged() { ++navVersion_; }
    /// Next creation number for colliders.
    std::uint64_t nextColliderId() { return ++lastColliderId_; }

private:
    struct Bullet;
    struct PairRecord {
        Ref<Collider> a, b;                 // a has the lower creation number
        std::vector<ContactPoint> contacts; // normals point towards a
    };
    void syncStructure();
    Rigidbody* ownerOf(Collider* c) const;
    void prepareQuery();
    void detach(Collider* c);
    void attach(Collider* c);
    void rebuildBody(Rigidbody* b);
    void placeStandalone(Collider* c);
    void collectContacts();
    void dispatch(std::vector<PairRecord>& began);
    bool pairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;

    std::unique_ptr<Bullet> bt_;
    glm::vec3 gravity_{0.f, -9.81f, 0.f};
    std::bitset<32 * 32> ignored_;
    std::map<std::uint64_t, Collider*> colliders_; // by id: creation order
    std::vector<Rigidbody*> bodies_;               // in enabling order
    std::vector<std::pair<std::uint64_t, std::uint64_t>>
        touching_; // pairs in contact after the last step, sorted
    std::map<std::pair<std::uint64_t, std::uint64_t>, PairRecord> now_; // scratch of collectContacts
    std::uint64_t lastColliderId_ = 0;
    std::uint64_t steps_ = 0;
    std::uint64_t navVersion_ = 0;
    bool structureDirty_ = false;
    friend struct FilterCallback;
};

} // namespace engine
