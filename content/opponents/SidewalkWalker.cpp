/*
 * Each update either halts the walker for good, waits out a rest, requests a path to the current
 * route point, or checks for arrival and moves on to the next. The heading_ flag links these steps
 * across frames.
 */
#include "content/opponents/SidewalkWalker.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/ai/CivilianAiController.h"

namespace content::opponents {

void SidewalkWalker::start() {
    agent_ = getComponent<engine::NavMeshAgent>();
    animator_ = getComponent<engine::Animator>();
    civilian_ = getComponent<game::CivilianAiController>();
}

void SidewalkWalker::setWalking(bool on) {
    // The animator's bools are written only when the state changes.
    if (on == walking_) return;
    walking_ = on;
    if (!animator_) return;
    animator_->setBool("walk", on);
    animator_->setBool("idle", !on);
}

void SidewalkWalker::update() {
    engine::NavMeshAgent* a = agent_.get();
    if (!a || route.empty()) return;
    if (civilian_ && civilian_->hasGivenUp()) {
        if (!halted_) {
            halted_ = true;
            a->setIsStopped(true);
            a->resetPath();
            setWalking(false);
        }
        return;
    }
    // Runs before the rest check, so a resting walker still switches to idle as it slows.
    setWalking(glm::length(a->velocity()) > 0.2f);
    if (!a->isOnNavMesh()) return;
    if (resting_ > 0) {
        resting_ -= engine::Time::deltaTime();
        return;
    }
    const glm::vec3 goal = route[static_cast<std::size_t>(next) % route.size()];
    const glm::vec3 here = transform()->position();
    // A refused or lost path is requested again on the next update.
    if (!heading_ || !a->hasPath()) {
        heading_ = a->setDestination(goal);
        return;
    }
    // arrived, or as near as the mesh lets it come
    const bool near = glm::length(glm::vec2(goal.x - here.x, goal.z - here.z)) <= 1.2f;
    // Lets the walker move on when its path ends short of a point the mesh can't reach.
    const bool stuck = a->remainingDistance() < 0.6f && glm::length(a->velocity()) < 0.1f;
    if (!near && !stuck) return;
    ++arrivals_;
    // Wraps round: in a route of 5, point 4 leads to 0.
    next = (next + 1) % static_cast<int>(route.size());
    heading_ = false;
    if (engine::Random::value() < pauseChance) resting_ = engine::Random::range(1.f, 3.f);
}

} // namespace content::opponents
