#pragma once
#include <glm/glm.hpp>
#include <limits>

#include "engine/core/Component.h"
#include "engine/navigation/NavMesh.h"

namespace engine {

class NavigationWorld;

/// Walks its object over the navigation mesh towards a destination, around walls and other agents
/// (moved by the crowd of the world's `NavigationWorld` after the frame's late updates). An agent that
/// starts off the mesh is put on the nearest point within a few metres; farther away it stays where it is,
/// `isOnNavMesh()` is false and `setDestination` refuses.
class NavMeshAgent : public Behaviour {
public:
    ~NavMeshAgent() override;

    /// Sets where to walk to; false (with an error in the log) when the agent is not on the mesh or the
    /// point is nowhere near it.
    bool setDestination(const glm::vec3& target);
    /// The point asked for by `setDestination` (snapped to the mesh), or the agent's position without one.
    glm::vec3 destination() const;
    /// Whether a destination is set.
    bool hasPath() const { return hasTarget_; }
    /// Whether the destination is out of reach (the agent walks to the nearest reachable point instead).
    bool pathPartial() const;
    /// Drops the destination; the agent slows to a halt.
    void resetPath();
    /// Whether the agent holds still although it has a destination.
    bool isStopped() const { return stopped_; }
    /// Holds the agent still (true) or lets it walk on to its destination (false).
    void setIsStopped(bool on);
    /// Distance at which the agent stops short of its destination.
    float stoppingDistance() const { return stoppingDistance_; }
    /// Sets the stopping distance.
    void setStoppingDistance(float d);
    /// Top speed in metres per second (3.5 by default).
    float speed() const { return speed_; }
    /// Sets the top speed.
    void setSpeed(float s);
    /// Turning speed in degrees per second (120 by default).
    float angularSpeed() const { return angularSpeed_; }
    /// Sets the turning speed.
    void setAngularSpeed(float degreesPerSecond) { angularSpeed_ = degreesPerSecond; }
    /// Acceleration in metres per second squared (8 by default).
    float acceleration() const { return acceleration_; }
    /// Sets the acceleration.
    void setAcceleration(float a);
    /// Radius kept clear of walls and other agents (0.5 by default).
    float radius() const { return radius_; }
    /// Sets the radius.
    void setRadius(float r);
    /// Height of the agent (2 by default).
    float height() const { return height_; }
    /// Sets the height.
    void setHeight(float h);
    /// Height of the object's origin above the mesh surface.
    float baseOffset() const { return baseOffset_; }
    /// Sets the height of the object's origin above the mesh surface.
    void setBaseOffset(float o) { baseOffset_ = o; }
    /// Whether the agent turns its object to face where it walks (true by default).
    bool updateRotation() const { return updateRotation_; }
    /// Sets whether the agent turns its object.
    void setUpdateRotation(bool on) { updateRotation_ = on; }
    /// Whether the agent moves its object (true by default); when off it only simulates.
    bool updatePosition() const { return updatePosition_; }
    /// Sets whether the agent moves its object.
    void setUpdatePosition(bool on) { updatePosition_ = on; }

    /// Walking distance left to the destination (0 without one; infinity when unknown).
    float remainingDistance() const;
    /// Current velocity in metres per second.
    glm::vec3 velocity() const;
    /// The velocity the agent wants, before avoidance and acceleration.
    glm::vec3 desiredVelocity() const;
    /// The next corner of the path the agent walks to.
    glm::vec3 steeringTarget() const;
    /// The agent's simulated position on the mesh.
    glm::vec3 nextPosition() const;
    /// Whether the agent stands on the mesh.
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }
    /// Puts the agent (and its object) at a point of the mesh near `p`; false if there is none.
    bool warp(const glm::vec3& p);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class NavigationWorld;
    NavigationWorld* nav_ = nullptr;
    int crowdIndex_ = -1;
    bool hasTarget_ = false;
    bool stopped_ = false;
    bool arrived_ = false;
    bool warnedOffMesh_ = false;
    bool pendingPlace_ = false;
    glm::vec3 lastTried_{0.f};
    glm::vec3 target_{0.f};
    glm::vec3 lastWritten_{0.f};
    float stoppingDistance_ = 0;
    float speed_ = 3.5f;
    float angularSpeed_ = 120.f;
    float acceleration_ = 8.f;
    float radius_ = 0.5f;
    float height_ = 2.f;
    float baseOffset_ = 0;
    bool updateRotation_ = true;
    bool updatePosition_ = true;
    mutable float cachedRemaining_ = 0;
    mutable std::uint64_t remainingFrame_ = ~std::uint64_t(0);
};

} // namespace engine
