/*
 * Sends an agent from one random reachable point to the next with a rest in between, and tells the
 * animator to walk or idle when the movement state changes.
 */
#include "content/sandbox/Wanderer.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationWorld.h"

namespace content::sandbox {

void Wanderer::start() {
    agent_ = getComponent<engine::NavMeshAgent>();
    animator_ = getComponent<engine::Animator>();
    // A random first rest keeps a crowd from setting out in the same frame.
    resting_ = engine::Random::range(0.f, pause);
}

void Wanderer::update() {
    if (!agent_) return;
    engine::NavMeshAgent* a = agent_.get();
    const bool moving = glm::length(a->velocity()) > 0.2f;
    if (animator_ && moving != walking_) {
        walking_ = moving;
        animator_->setBool("walk", moving);
        animator_->setBool("idle", !moving);
    }
    if (!a->isOnNavMesh()) return;
    const bool arrived = !a->hasPath() || (a->remainingDistance() <= a->stoppingDistance() + 0.1f && !moving);
    if (!arrived) return;
    resting_ -= engine::Time::deltaTime();
    if (resting_ > 0) return;
    // A rest that ends without a path, as before the first destination, is not an arrival.
    if (a->hasPath()) ++arrivals_;
    resting_ = pause;
    if (auto to = engine::NavigationWorld::current().randomReachablePoint(transform()->position(), range))
        a->setDestination(*to);
}

} // namespace content::sandbox
