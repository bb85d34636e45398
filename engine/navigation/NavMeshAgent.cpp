/*
 * Holds an agent's settings and destination and hands them to the Detour crowd, while
 * NavigationWorld does the placing and moving. Enabling registers the agent and sets nav_;
 * crowdIndex_ is -1 until placement succeeds, and until then the position and velocity getters
 * fall back to the object's transform or to zero. A destination set before placement is only
 * stored, then requested when the agent is placed.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavigationWorld.h"

namespace engine {

namespace {
// Looks the slot up on each call, since a bake or a larger crowd hands out new ones; null covers
// an unregistered, unplaced or inactive agent.
const dtCrowdAgent* crowdAgent(const NavigationWorld* nav, int index) {
    if (!nav || index < 0 || !nav->crowd()) return nullptr;
    const dtCrowdAgent* ag = nav->crowd()->getAgent(index);
    return ag && ag->active ? ag : nullptr;
}
glm::vec3 vec(const float* v) {
    return {v[0], v[1], v[2]};
}
} // namespace

NavMeshAgent::~NavMeshAgent() {
    // The world keeps raw pointers to its agents, so one still registered has to leave before it
    // is gone.
    if (nav_) nav_->removeAgent(this);
}

void NavMeshAgent::onEnable() {
    NavigationWorld::current().addAgent(this);
}

void NavMeshAgent::onDisable() {
    // hasTarget_ is left alone, so an agent enabled again heads for its old destination once
    // placed.
    if (nav_) nav_->removeAgent(this);
}

bool NavMeshAgent::setDestination(const glm::vec3& target) {
    // Refuses an agent whose placement was tried and failed. One still waiting, or registered
    // while there is no crowd, passes and keeps its target for later.
    if (!nav_ || (!pendingPlace_ && crowdIndex_ < 0 && nav_->crowd())) {
        Log::error(
            "\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh.");
        return false;
    }
    target_ = target;
    hasTarget_ = true;
    arrived_ = false;
    // No frame count equals this value, so the distance cached for the old target is not returned.
    remainingFrame_ = ~std::uint64_t(0);
    if (crowdIndex_ < 0) return true; // not placed yet: walks off once it is
    if (!nav_->requestTarget(this)) {
        hasTarget_ = false;
        return false;
    }
    return true;
}

glm::vec3 NavMeshAgent::destination() const {
    return hasTarget_ ? target_ : transform()->position();
}

bool NavMeshAgent::pathPartial() const {
    const dtCrowdAgent* ag = crowdAgent(nav_, crowdIndex_);
    return ag && ag->partial;
}

void NavMeshAgent::resetPath() {
    hasTarget_ = false;
    arrived_ = false;
    if (nav_ && crowdIndex_ >= 0 && nav_->crowd()) nav_->crowd()->resetMoveTarget(crowdIndex_);
}

void NavMeshAgent::setIsStopped(bool on) {
    if (on == stopped_) return;
    stopped_ = on;
    if (!nav_ || crowdIndex_ < 0 || !nav_->crowd()) return;
    if (on) {
        const float zero[3] = {0, 0, 0};
        // A velocity request replaces the path request in the crowd, which is why letting go has
        // to ask for the target again.
        nav_->crowd()->requestMoveVelocity(crowdIndex_, zero);
    } else if (hasTarget_ && !arrived_) {
        nav_->requestTarget(this);
    }
}

void NavMeshAgent::setStoppingDistance(float d) {
    stoppingDistance_ = std::max(0.f, d);
}

void NavMeshAgent::setSpeed(float s) {
    speed_ = std::max(0.f, s);
    if (nav_) nav_->agentChanged(this);
}

void NavMeshAgent::setAcceleration(float a) {
    acceleration_ = std::max(0.f, a);
    if (nav_) nav_->agentChanged(this);
}

void NavMeshAgent::setRadius(float r) {
    // The upper limit matches kMaxAgentRadius, the radius the crowd is set up for.
    radius_ = std::clamp(r, 0.05f, 2.f);
    if (nav_) nav_->agentChanged(this);
}

void NavMeshAgent::setHeight(float h) {
    height_ = std::max(0.1f, h);
    if (nav_) nav_->agentChanged(this);
}

float NavMeshAgent::remainingDistance() const {
    if (!hasTarget_) return 0;
    const dtCrowdAgent* ag = crowdAgent(nav_, crowdIndex_);
    if (!ag) return std::numeric_limits<float>::infinity();
    if (arrived_) return glm::distance(vec(ag->npos), target_);
    const std::uint64_t frame = Time::frameCount();
    if (frame == remainingFrame_) return cachedRemaining_;
    if (stopped_) {
        // the crowd has let go of the path while the agent holds still: measure a fresh one
        cachedRemaining_ = nav_->navMesh().calculatePath(vec(ag->npos), target_).length();
        remainingFrame_ = frame;
        return cachedRemaining_;
    }
    // While the path is still being searched the answer is infinity, which cannot pass for an
    // arrival.
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return std::numeric_limits<float>::infinity();
    // the walk left: through the corners the crowd steers by; past the last of them, if the path goes on,
    // the rest is counted as the straight line to its end (a close lower bound)
    float total = 0;
    const float* prev = ag->npos;
    // From (0,0,0) with corners (3,0,0) and (3,0,4) the total is 3 + 4 = 7. If the last corner is
    // not flagged as the end and the path ends at (3,0,10), another 6 makes 13.
    for (int i = 0; i < ag->ncorners; ++i) {
        total += dtVdist(prev, &ag->cornerVerts[i * 3]);
        prev = &ag->cornerVerts[i * 3];
    }
    const bool toEnd = ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
    if (!toEnd) total += dtVdist(prev, ag->corridor.getTarget());
    cachedRemaining_ = total;
    remainingFrame_ = frame;
    return total;
}

glm::vec3 NavMeshAgent::velocity() const {
    const dtCrowdAgent* ag = crowdAgent(nav_, crowdIndex_);
    return ag ? vec(ag->vel) : glm::vec3(0.f);
}

glm::vec3 NavMeshAgent::desiredVelocity() const {
    const dtCrowdAgent* ag = crowdAgent(nav_, crowdIndex_);
    return ag ? vec(ag->dvel) : glm::vec3(0.f);
}

glm::vec3 NavMeshAgent::steeringTarget() const {
    const dtCrowdAgent* ag = crowdAgent(nav_, crowdIndex_);
    if (!ag) return transform()->position();
    if (ag->ncorners > 0) return vec(ag->cornerVerts);
    return hasTarget_ ? target_ : vec(ag->npos);
}

glm::vec3 NavMeshAgent::nextPosition() const {
    const dtCrowdAgent* ag = crowdAgent(nav_, crowdIndex_);
    return ag ? vec(ag->npos) : transform()->position();
}

bool NavMeshAgent::warp(const glm::vec3& p) {
    if (!nav_) return false;
    return nav_->place(this, p);
}

} // namespace engine
