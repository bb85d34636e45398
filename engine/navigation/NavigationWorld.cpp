/*
 * Bakes the navigation mesh from static colliders, runs a Detour crowd on it and copies the
 * crowd's results to the agents' objects. A bake drops the crowd, builds the mesh, makes a new
 * crowd if anything is walkable and tries to place the registered agents again. In each late frame
 * updateAgents places waiting or hand-moved agents, advances the crowd, then writes positions and
 * headings and checks for arrival. An agent's crowdIndex_ names a slot of the current crowd and
 * has to be -1 once that crowd is gone.
 */
#include "engine/navigation/NavigationWorld.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
constexpr float kPlaceExtents[3] = {3.f, 5.f, 3.f}; // how far an agent is searched for the mesh
constexpr float kMaxAgentRadius = 2.f;

dtCrowdAgentParams paramsOf(const NavMeshAgent* a) {
    dtCrowdAgentParams p;
    std::memset(&p, 0, sizeof(p));
    p.radius = a->radius();
    p.height = a->height();
    p.maxAcceleration = a->acceleration();
    p.maxSpeed = a->speed();
    // Both ranges grow with the radius but have a floor: radius 0.5 gives 6 and 15, while radius
    // 0.1 would give 1.2 and 3 and so gets 2 and 5.
    p.collisionQueryRange = std::max(2.f, a->radius() * 12.f);
    p.pathOptimizationRange = std::max(5.f, a->radius() * 30.f);
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    // Picks set 1 of the four that makeCrowd fills in: 5 divisions, 2 rings, depth 2.
    p.obstacleAvoidanceType = 1;
    p.separationWeight = 2.f;
    p.queryFilterType = 0;
    return p;
}
} // namespace

NavigationWorld::NavigationWorld() = default;

NavigationWorld::~NavigationWorld() {
    shutdown();
}

NavigationWorld& NavigationWorld::of(World& world) {
    if (auto* n = world.system<NavigationWorld>()) return *n;
    return *world.addSystem(std::make_unique<NavigationWorld>());
}

void NavigationWorld::shutdown() {
    // Agents may outlive the world; with nav_ cleared, their destructor and setters no longer call
    // into it.
    for (NavMeshAgent* a : agents_) {
        a->nav_ = nullptr;
        a->crowdIndex_ = -1;
    }
    agents_.clear();
    releaseCrowd();
}

void NavigationWorld::releaseCrowd() {
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    capacity_ = 0;
    // The indices name slots of the crowd just freed, so registered agents count as off the mesh
    // until placed again.
    for (NavMeshAgent* a : agents_)
        a->crowdIndex_ = -1;
}

void NavigationWorld::makeCrowd(int capacity) {
    for (NavMeshAgent* a : agents_)
        if (a->crowdIndex_ >= 0 && crowd_) crowd_->removeAgent(a->crowdIndex_);
    releaseCrowd();
    if (mesh_.empty()) return;
    crowd_ = dtAllocCrowd();
    if (!crowd_ || !crowd_->init(capacity, kMaxAgentRadius, mesh_.detourMesh())) {
        dtFreeCrowd(crowd_);
        crowd_ = nullptr;
        return;
    }
    capacity_ = capacity;
    // The crowd searches with its own filter 0, the one paramsOf selects, so it needs the mesh's
    // include flags to walk the same polygons as the queries.
    crowd_->getEditableFilter(0)->setIncludeFlags(mesh_.filter().getIncludeFlags());
    // avoidance qualities 0..3, from coarse and cheap to fine
    const unsigned char divs[4] = {5, 5, 7, 7}, rings[4] = {2, 2, 2, 3}, depth[4] = {1, 2, 3, 3};
    for (int i = 0; i < 4; ++i) {
        dtObstacleAvoidanceParams p;
        std::memcpy(&p, crowd_->getObstacleAvoidanceParams(0), sizeof(p));
        p.velBias = 0.5f;
        p.adaptiveDivs = divs[i];
        p.adaptiveRings = rings[i];
        p.adaptiveDepth = depth[i];
        crowd_->setObstacleAvoidanceParams(i, &p);
    }
}

void NavigationWorld::sceneLoaded(const Scene&) {
    bake();
}

void NavigationWorld::ensureBaked() const {
    // made after the scene loaded: build from what is there now
    if (needsBake_) const_cast<NavigationWorld*>(this)->bake();
}

const NavMesh& NavigationWorld::navMesh() const {
    ensureBaked();
    return mesh_;
}

bool NavigationWorld::bake() {
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;
    std::vector<NavMeshVolume> solids;
    if (auto* physics = World::get().system<PhysicsWorld>()) {
        for (Collider* c : physics->colliders()) {
            // Colliders that move with a body or only act as triggers must not shape a mesh that
            // stays fixed between bakes.
            if (!c->navigationStatic() || c->attachedRigidbody() || c->isTrigger()) continue;
            c->appendTriangles(vertices, indices);
            NavMeshVolume v;
            if (c->solidFootprint(v.footprint, v.minY, v.maxY)) solids.push_back(std::move(v));
        }
    }
    return bake(vertices, indices, solids);
}

bool NavigationWorld::bake(const std::vector<glm::vec3>& vertices, const std::vector<int>& indices,
                           const std::vector<NavMeshVolume>& solids) {
    // Cleared even if the build fails, so that later queries do not each start another bake.
    needsBake_ = false;
    // The crowd works on the Detour mesh that the build replaces, so it has to go first.
    releaseCrowd();
    const bool ok = vertices.empty() ? false : mesh_.build(vertices, indices, settings_, solids);
    if (ok) {
        // Leaves room for twice the agents, with a minimum: 50 agents get 128 slots, 100 get 200.
        makeCrowd(std::max<int>(128, static_cast<int>(agents_.size()) * 2));
    } else if (!vertices.empty()) {
        Log::warning("The navigation mesh has no walkable area");
    }
    if (auto* physics = World::get().system<PhysicsWorld>()) seenStep_ = physics->navigationGeometryVersion();
    placeAll();
    return ok;
}

void NavigationWorld::placeAll() {
    for (NavMeshAgent* a : agents_) {
        a->crowdIndex_ = -1;
        a->warnedOffMesh_ = false;
        // The search starts at the agent's foot: an object at height 3 with a base offset of 1
        // looks around height 2.
        place(a, a->transform()->position() - glm::vec3(0, a->baseOffset_, 0));
    }
}

int NavigationWorld::activeAgents() const {
    int n = 0;
    for (NavMeshAgent* a : agents_)
        if (a->crowdIndex_ >= 0) ++n;
    return n;
}

void NavigationWorld::addAgent(NavMeshAgent* a) {
    if (a->nav_ == this) return;
    a->nav_ = this;
    a->crowdIndex_ = -1;
    a->pendingPlace_ = true;
    agents_.push_back(a);
    // While a scene is being swapped the mesh still belongs to the old one: wait for the next bake or frame.
    auto* physics = World::get().system<PhysicsWorld>();
    const bool meshCurrent = !physics || physics->navigationGeometryVersion() == seenStep_;
    if (crowd_ && meshCurrent) place(a, a->transform()->position() - glm::vec3(0, a->baseOffset_, 0));
}

void NavigationWorld::removeAgent(NavMeshAgent* a) {
    if (a->nav_ != this) return;
    if (crowd_ && a->crowdIndex_ >= 0) crowd_->removeAgent(a->crowdIndex_);
    a->crowdIndex_ = -1;
    a->nav_ = nullptr;
    agents_.erase(std::remove(agents_.begin(), agents_.end(), a), agents_.end());
}

void NavigationWorld::agentChanged(NavMeshAgent* a) {
    if (crowd_ && a->crowdIndex_ >= 0) {
        const dtCrowdAgentParams p = paramsOf(a);
        crowd_->updateAgentParameters(a->crowdIndex_, &p);
    }
}

bool NavigationWorld::place(NavMeshAgent* a, const glm::vec3& p) {
    a->pendingPlace_ = false;
    a->lastTried_ = p;
    if (!crowd_) return false;
    // Adding the agent without giving up its old slot would leave two crowd agents for one object.
    // If the search below then finds nothing, the agent is off the mesh.
    if (a->crowdIndex_ >= 0) {
        crowd_->removeAgent(a->crowdIndex_);
        a->crowdIndex_ = -1;
    }
    dtPolyRef ref = 0;
    float nearest[3];
    mesh_.query()->findNearestPoly(&p.x, kPlaceExtents, &mesh_.filter(), &ref, nearest);
    if (!ref) {
        if (!a->warnedOffMesh_) {
            a->warnedOffMesh_ = true;
            Log::warning("Failed to create agent because it is not close enough to the NavMesh");
        }
        return false;
    }
    const dtCrowdAgentParams params = paramsOf(a);
    int idx = crowd_->addAgent(nearest, &params);
    // The crowd is full and cannot grow, so one of twice the capacity replaces it, 128 becoming
    // 256. placeAll then runs place for this agent too, so the result is read from crowdIndex_ and
    // idx is of no more use.
    if (idx < 0) {
        makeCrowd(capacity_ * 2);
        placeAll();
        return a->crowdIndex_ >= 0;
    }
    a->crowdIndex_ = idx;
    a->warnedOffMesh_ = false;
    const glm::vec3 on(nearest[0], nearest[1] + a->baseOffset_, nearest[2]);
    if (a->updatePosition_) a->transform()->setPosition(on);
    // Recorded so that updateAgents does not take this move for one made by hand.
    a->lastWritten_ = on;
    a->lastTried_ = on;
    // A new slot knows no target, so a destination set before placement or kept through a bake is
    // requested here.
    if (a->hasTarget_) requestTarget(a);
    return true;
}

bool NavigationWorld::requestTarget(NavMeshAgent* a) {
    if (!crowd_ || a->crowdIndex_ < 0) return false;
    dtPolyRef ref = 0;
    float nearest[3];
    const float ext[3] = {5.f, 10.f, 5.f};
    mesh_.query()->findNearestPoly(&a->target_.x, ext, &mesh_.filter(), &ref, nearest);
    if (!ref) return false;
    a->target_ = glm::vec3(nearest[0], nearest[1], nearest[2]);
    a->arrived_ = false;
    // A stopped agent keeps the snapped target but is given zero velocity; setIsStopped(false)
    // comes back here for the path.
    if (a->stopped_) {
        const float zero[3] = {0, 0, 0};
        return crowd_->requestMoveVelocity(a->crowdIndex_, zero);
    }
    return crowd_->requestMoveTarget(a->crowdIndex_, ref, nearest);
}

void NavigationWorld::lateFrame() {
    updateAgents(Time::deltaTime());
}

void NavigationWorld::updateAgents(float dt) {
    ensureBaked();
    if (!crowd_ || dt <= 0) return;
    // placing never adds or removes agents, so the list can be walked as it is
    for (NavMeshAgent* a : agents_) {
        const glm::vec3 p = a->transform()->position();
        if (a->crowdIndex_ >= 0) {
            // an object moved by hand takes its agent along
            if (a->updatePosition_ && glm::distance(p, a->lastWritten_) > 1e-3f)
                place(a, p - glm::vec3(0, a->baseOffset_, 0));
        } else if (a->pendingPlace_ || glm::distance(p, a->lastTried_) > 1e-3f) {
            place(a, p - glm::vec3(0, a->baseOffset_, 0));
        }
    }
    // Comes after the placements so that new agents take part in this step, and before the loop
    // that reads the resulting positions and velocities.
    crowd_->update(dt, nullptr);
    for (NavMeshAgent* a : agents_) {
        if (a->crowdIndex_ < 0) continue;
        dtCrowdAgent* ag = crowd_->getEditableAgent(a->crowdIndex_);
        if (!ag || !ag->active) continue;
        Transform* t = a->transform();
        const glm::vec3 pos(ag->npos[0], ag->npos[1] + a->baseOffset_, ag->npos[2]);
        if (a->updatePosition_) t->setPosition(pos);
        // With updatePosition_ off the object's own position is recorded, so turning it on later
        // does not by itself look like a move by hand.
        a->lastWritten_ = a->updatePosition_ ? pos : t->position();
        const glm::vec2 flat(ag->vel[0], ag->vel[2]);
        if (a->updateRotation_ && glm::length(flat) > 0.1f) {
            // Yaw 0 faces +Z and 90 faces +X. With a heading of 10, a wanted 90 and 120 degrees
            // per second, a frame of 0.05 s allows 6, so the object turns to 16. Only yaw is
            // written back, so pitch and roll are dropped.
            const float want = glm::degrees(std::atan2(flat.x, flat.y));
            const float have = t->eulerAngles().y;
            const float step = a->angularSpeed_ * dt;
            const float turn = std::clamp(deltaAngle(have, want), -step, step);
            t->setRotation(glm::angleAxis(glm::radians(have + turn), glm::vec3(0, 1, 0)));
        }
        a->remainingFrame_ = ~std::uint64_t(0); // moved: read the distance afresh
        // arriving: stop within the stopping distance and hold still there
        if (a->hasTarget_ && !a->stopped_ && !a->arrived_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
            const float left = a->remainingDistance();
            // The floor of 0.05 lets an agent with stopping distance 0 arrive without hitting the
            // point exactly; an infinite distance never passes.
            if (left <= std::max(a->stoppingDistance_, 0.05f)) {
                a->arrived_ = true;
                const float zero[3] = {0, 0, 0};
                // Clearing the velocities stops the agent at once instead of letting it brake, and
                // the zero request ends path following.
                dtVset(ag->vel, 0, 0, 0);
                dtVset(ag->dvel, 0, 0, 0);
                dtVset(ag->nvel, 0, 0, 0);
                crowd_->requestMoveVelocity(a->crowdIndex_, zero);
            }
        }
    }
}

std::optional<glm::vec3> NavigationWorld::samplePosition(const glm::vec3& p, float maxDistance) const {
    // Like the two queries below, this can be called before the first update, since it bakes first
    // if needed.
    ensureBaked();
    return mesh_.samplePosition(p, maxDistance);
}

NavMeshPath NavigationWorld::calculatePath(const glm::vec3& from, const glm::vec3& to) const {
    ensureBaked();
    return mesh_.calculatePath(from, to);
}

std::optional<glm::vec3> NavigationWorld::randomReachablePoint(const glm::vec3& from, float radius) const {
    ensureBaked();
    return mesh_.randomReachablePoint(from, radius, [] { return Random::value(); });
}

} // namespace engine
