#pragma once
#include "engine/core/Component.h"

namespace engine {
class NavMeshAgent;
class Animator;
} // namespace engine

namespace content::sandbox {

/// Keeps an agent walking: whenever it has arrived (or has nowhere to go) it picks a random reachable
/// point within `range` metres; the humanoid's animator walks while it moves and idles while it waits.
class Wanderer : public engine::Behaviour {
public:
    /// How far away new destinations may be.
    float range = 60.f;
    /// Seconds of rest at each destination.
    float pause = 1.f;
    /// Destinations reached so far.
    int arrivals() const { return arrivals_; }

protected:
    void start() override;
    void update() override;

private:
    engine::Ref<engine::NavMeshAgent> agent_;
    engine::Ref<engine::Animator> animator_;
    float resting_ = 0;
    int arrivals_ = 0;
    bool walking_ = false;
};

} // namespace content::sandbox
