// Simulation cost per frame of the sandbox city at 25, 50, 100 and 200 walking agents: one fixed physics
// step, one crowd update and one line cast per agent each frame (frames of 20 ms, the fixed step), with
// 20 crates and the city's loose props in the simulation. The same world is then driven by plain Bullet
// and DetourCrowd calls without the engine layer; the table gives both and their ratio. It also times
// the navigation-mesh build of the city, and the whole sandbox frame with its animated humanoids.
//
//   physics_bench [--frames N]
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "content/city/City.h"
#include "content/sandbox/Sandbox.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/navigation/SimulationSystems.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;
// Used both as the engine's frame time and as the step given to Bullet and the crowd, so the two
// runs simulate the same time per frame.
constexpr double kFrame = 0.02;
constexpr int kCrates = 20;

// Uses the steady clock, so a change of the system time cannot distort a measurement.
double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// One walker of the engine run: picks a random reachable point whenever it has arrived, and looks ahead
// with a line cast every frame.
class BenchWalker : public Behaviour {
public:
    int hits = 0;

protected:
    // The line cast comes before the early return, so a walker costs one cast each frame even when
    // it stands off the mesh.
    void update() override {
        auto* a = agent();
        const glm::vec3 p = transform()->position() + glm::vec3(0, 1.5f, 0);
        if (Physics::lineCast(p, p + transform()->forward() * 30.f)) ++hits;
        if (!a->isOnNavMesh()) return;
        // The same arrival distance of 0.5 and search radius of 60 are used in runRaw; change them
        // together or the two runs no longer do comparable work.
        if (!a->hasPath() || a->remainingDistance() <= 0.5f) {
            if (auto to = NavigationWorld::current().randomReachablePoint(transform()->position(), 60.f))
                a->setDestination(*to);
        }
    }

private:
    // Looks the agent up on first use and keeps the pointer, which spares a component search every
    // frame. The agent must stay on the object as long as the walker does.
    NavMeshAgent* agent() {
        if (!agent_) agent_ = getComponent<NavMeshAgent>();
        return agent_;
    }
    NavMeshAgent* agent_ = nullptr;
};

// Start points of the walkers: spread over the road centre lines.
std::vector<glm::vec3> startPoints(const content::city::CityLayout& l, int n) {
    std::vector<glm::vec3> out;
    // Leaves 20 units free at each end. The extent along z serves for both road directions.
    const float span = l.max.z - l.min.z - 40.f;
    for (int k = 0; k < n; ++k) {
        // Even walkers start on a line of constant z and odd ones on a line of constant x.
        const bool alongX = k % 2 == 0;
        const auto& lines = alongX ? l.roadZ : l.roadX;
        const float line = lines[static_cast<std::size_t>(k * 7 % static_cast<int>(lines.size()))];
        // Spreads the starts without random numbers, so both runs get identical points. For k = 3,
        // 111 % 100 = 11 gives -0.39 of the span; since 37 and 100 share no factor, a value
        // repeats only after 100 walkers.
        const float along = (static_cast<float>((k * 37) % 100) / 100.f - 0.5f) * span;
        out.push_back(alongX ? glm::vec3(along, 0, line) : glm::vec3(line, 0, along));
    }
    return out;
}

glm::vec3 crateAt(const content::city::CityLayout& l, int i) {
    // The layout needs at least one player spawn, because front() on an empty list is undefined.
    const glm::vec3 base = l.pointSet(content::city::CitySets::playerSpawns).front() + glm::vec3(0, 0, 18);
    // Stacks crates five to a row: i = 7 gives column 0 and layer 1, so x is 0 and y is 1.52 above
    // the base. The steps of 1.05 and 1.02 leave small gaps between unit cubes, so none start out
    // overlapping.
    return base + glm::vec3((i % 5 - 2) * 1.05f, 0.5f + (i / 5) * 1.02f, 0);
}

// ms is the average over the timed frames, whereas hits also counts those of the warm-up frames.
struct Result {
    double ms = 0;
    long hits = 0;
};

// --- the engine layer ------------------------------------------------------------------------------------

Result runEngine(int agents, int frames, double* bakeMs) {
    World world;
    installSimulationSystems(world);
    content::city::CitySettings cs;
    cs.decorations = false;
    auto* city = content::city::buildCity(cs);
    const auto& layout = city->getComponent<content::city::City>()->layout();
    // The clock starts after the city is built, so only the bake is timed. Crates and walkers are
    // created later and therefore have no part in the mesh.
    const auto t0 = Clock::now();
    NavigationWorld::current().bake();
    if (bakeMs) *bakeMs = msSince(t0);
    for (int i = 0; i < kCrates; ++i) {
        auto* c = GameObject::create("crate");
        c->transform()->setPosition(crateAt(layout, i));
        c->addComponent<BoxCollider>();
        c->addComponent<Rigidbody>()->setMass(15);
    }
    std::vector<BenchWalker*> walkers;
    for (const glm::vec3& p : startPoints(layout, agents)) {
        auto* w = GameObject::create("walker");
        w->transform()->setPosition(p);
        auto* cap = w->addComponent<CapsuleCollider>();
        cap->setRadius(0.35f);
        cap->setHeight(1.8f);
        // Half the height of 1.8, so the bottom of the capsule lies at the object's origin on the
        // ground.
        cap->setCenter({0, 0.9f, 0});
        // Kinematic bodies are moved by code and not by forces, which leaves the agent in charge
        // of the walker's position.
        w->addComponent<Rigidbody>()->setIsKinematic(true);
        w->addComponent<NavMeshAgent>()->setSpeed(2.f);
        walkers.push_back(w->addComponent<BenchWalker>());
    }
    // One second of simulated time is run before the clock starts, so set-up work and the first
    // path requests stay out of the average.
    for (int i = 0; i < 50; ++i)
        world.frame(kFrame); // settle, start walking
    const auto t = Clock::now();
    for (int i = 0; i < frames; ++i)
        world.frame(kFrame);
    Result r{msSince(t) / frames, 0};
    for (auto* w : walkers)
        r.hits += w->hits;
    return r;
}

// --- plain Bullet and DetourCrowd --------------------------------------------------------------------------

float benchRandom() {
    // Detour expects a random number below 1; the factor keeps even a value of exactly 1 under
    // that limit.
    return Random::value() * 0.99999f;
}

Result runRaw(int agents, int frames) {
    // the same city, built once through the engine only to read its geometry and mesh
    World world;
    installSimulationSystems(world);
    content::city::CitySettings cs;
    cs.decorations = false;
    // Props are not simulated by the engine here; the loop over the colliders gives barrels and
    // boxes their Bullet bodies instead.
    cs.dynamicProps = false;
    auto* city = content::city::buildCity(cs);
    const auto layout = city->getComponent<content::city::City>()->layout();
    NavigationWorld& nav = NavigationWorld::current();
    nav.bake();
    // The mesh is only borrowed from the engine's navigation world, so that world has to outlive
    // the crowd and the queries below.
    const NavMesh& mesh = nav.navMesh();

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld bw(&dispatcher, &broadphase, &solver, &config);
    bw.setGravity(btVector3(0, -9.81f, 0));
    bw.setForceUpdateAllAabbs(false); // as the engine does: static objects never move here
    // Bullet keeps plain pointers to shapes, bodies and motion states and does not own them.
    // Holding each through a unique_ptr keeps its address fixed while the vectors grow.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    // Creates a body, stores it with its motion state and adds it to the world. The returned
    // pointer is not owning. A mass of 0 skips the inertia calculation, as Bullet treats such a
    // body as immovable by forces.
    auto addBody = [&](btCollisionShape* shape, const btTransform& pose, float mass, bool kinematic) {
        motions.push_back(std::make_unique<btDefaultMotionState>(pose));
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, motions.back().get(), shape, inertia);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody* b = bodies.back().get();
        if (kinematic) {
            b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            // Without this Bullet could put the body to sleep and stop reading its new poses from
            // the motion state.
            b->setActivationState(DISABLE_DEACTIVATION);
        }
        bw.addRigidBody(b);
        return b;
    };
    for (Collider* c : PhysicsWorld::current().colliders()) {
        const Bounds b = c->bounds();
        const bool prop = c->gameObject()->name() == "barrel" || c->gameObject()->name() == "box";
        const glm::quat q = c->transform()->rotation();
        const glm::vec3 p = c->transform()->position();
        btTransform pose(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z));
        if (auto* box = dynamic_cast<BoxCollider*>(c)) {
            // Bullet's box takes half extents, hence the 0.5: a size of 1 at scale 4 becomes 2.
            const glm::vec3 h = box->size() * c->transform()->lossyScale() * 0.5f;
            // A box can sit off its object's origin, so the centre of the world bounds is used as
            // the body's position.
            pose.setOrigin(btVector3(b.center.x, b.center.y, b.center.z));
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(h.x, h.y, h.z)));
        } else {
            // Any collider that is not a box is represented by one small capsule, 0.9 tall in
            // total.
            shapes.push_back(std::make_unique<btCapsuleShape>(0.3f, 0.3f));
        }
        // Triggers get no body. The shape pushed for them just stays in the list, and the next
        // collider pushes its own, so shapes.back() still refers to the current one.
        if (c->isTrigger()) continue;
        if (prop) {
            addBody(shapes.back().get(), pose, 30.f, false);
        } else {
            statics.push_back(std::make_unique<btCollisionObject>());
            statics.back()->setCollisionShape(shapes.back().get());
            statics.back()->setWorldTransform(pose);
            // The mask leaves out other static objects, so the broadphase forms no pairs between
            // parts of the city.
            bw.addCollisionObject(statics.back().get(), btBroadphaseProxy::StaticFilter,
                                  btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        }
    }
    // One shape serves all crates, which Bullet allows; half extents of 0.5 make a unit cube.
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
    for (int i = 0; i < kCrates; ++i) {
        const glm::vec3 p = crateAt(layout, i);
        addBody(shapes.back().get(), btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)), 15.f,
                false);
    }

    dtCrowd* crowd = dtAllocCrowd();
    // Room for twice the walkers and at least 128: 25 walkers get 128 places and 200 get 400.
    crowd->init(std::max(128, agents * 2), 2.f, mesh.detourMesh());
    // The filter belongs to the crowd. Using it for the queries too keeps chosen points on
    // polygons the agents may walk on.
    const dtQueryFilter* filter = crowd->getFilter(0);
    // Bullet's capsule height excludes the round ends: 1.1 + 2 * 0.35 = 1.8, the same height as in
    // the engine run.
    shapes.push_back(std::make_unique<btCapsuleShape>(0.35f, 1.1f));
    btCollisionShape* capsule = shapes.back().get();
    struct Walker {
        int idx;
        btRigidBody* body;
        glm::vec3 facing{0, 0, 1};
        bool hasTarget = false;
    };
    std::vector<Walker> walkers;
    for (const glm::vec3& p : startPoints(layout, agents)) {
        dtCrowdAgentParams ap;
        // Clears the fields that are not set below, among them the filter index, which then
        // selects filter 0 as used above.
        std::memset(&ap, 0, sizeof(ap));
        ap.radius = 0.5f;
        ap.height = 2.f;
        ap.maxAcceleration = 8.f;
        ap.maxSpeed = 2.f;
        ap.collisionQueryRange = 6.f;
        ap.pathOptimizationRange = 15.f;
        ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                         DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        ap.obstacleAvoidanceType = 1;
        ap.separationWeight = 2.f;
        const float ext[3] = {3, 5, 3};
        dtPolyRef ref = 0;
        float at[3];
        // Passing &p.x relies on the three floats of a glm::vec3 lying next to each other.
        mesh.query()->findNearestPoly(&p.x, ext, filter, &ref, at);
        // A zero reference means no polygon lies within the search box, and that start point gets
        // no walker.
        if (!ref) continue;
        const int idx = crowd->addAgent(at, &ap);
        btTransform pose(btQuaternion::getIdentity(), btVector3(at[0], at[1] + 0.9f, at[2]));
        walkers.push_back({idx, addBody(capsule, pose, 0, true)});
    }
    long hits = 0;
    // One frame: cast rays and pick targets, step Bullet, move the crowd, then hand the agents'
    // new positions to their bodies. Bullet therefore sees a crowd move in the following step.
    auto frame = [&] {
        for (Walker& w : walkers) {
            const dtCrowdAgent* ag = crowd->getAgent(w.idx);
            const btVector3 from(ag->npos[0], ag->npos[1] + 1.5f, ag->npos[2]);
            const btVector3 to = from + btVector3(w.facing.x, 0, w.facing.z) * 30.f;
            btCollisionWorld::ClosestRayResultCallback ray(from, to);
            bw.rayTest(from, to, ray);
            if (ray.hasHit()) ++hits;
            // a new destination once arrived (or at the start)
            const bool arrived = w.hasTarget && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
                                 dtVdist2D(ag->npos, ag->targetPos) <= 0.5f;
            // Arrival counts only once the crowd has accepted the target, since a request is
            // worked off over later updates. The distance ignores height.
            if (!w.hasTarget || arrived) {
                dtPolyRef start = 0, ref = 0;
                float s[3], pt[3];
                const float ext[3] = {2, 4, 2};
                mesh.query()->findNearestPoly(ag->npos, ext, filter, &start, s);
                // The random search must start on a known polygon. If either query fails nothing
                // is requested, and the condition above still holds, so the walker tries again
                // next frame.
                if (start && dtStatusSucceed(mesh.query()->findRandomPointAroundCircle(
                                 start, s, 60.f, filter, benchRandom, &ref, pt))) {
                    crowd->requestMoveTarget(w.idx, ref, pt);
                    w.hasTarget = true;
                }
            }
        }
        // With 0 substeps Bullet advances by exactly the time passed in, in a single step and
        // without interpolation.
        bw.stepSimulation(static_cast<btScalar>(kFrame), 0, static_cast<btScalar>(kFrame));
        crowd->update(static_cast<float>(kFrame), nullptr);
        for (Walker& w : walkers) {
            const dtCrowdAgent* ag = crowd->getAgent(w.idx);
            btTransform pose(btQuaternion::getIdentity(),
                             btVector3(ag->npos[0], ag->npos[1] + 0.9f, ag->npos[2]));
            // For a kinematic body Bullet fetches the pose from the motion state at the next step,
            // so writing it there is enough.
            w.body->getMotionState()->setWorldTransform(pose);
            const glm::vec3 v(ag->vel[0], 0, ag->vel[2]);
            // Below this speed the last facing is kept, which also avoids normalizing a zero
            // vector.
            if (glm::length(v) > 0.1f) w.facing = glm::normalize(v);
        }
    };
    for (int i = 0; i < 50; ++i)
        frame();
    const auto t = Clock::now();
    for (int i = 0; i < frames; ++i)
        frame();
    Result r{msSince(t) / frames, hits};
    // Bodies and objects leave the world first, because the vectors that own them are declared
    // after it and so are destroyed before it.
    for (auto& b : bodies)
        bw.removeRigidBody(b.get());
    for (auto& s : statics)
        bw.removeCollisionObject(s.get());
    dtFreeCrowd(crowd);
    return r;
}

// The whole sandbox frame as the game runs it: 50 animated humanoids (rig, animator, inverse-kinematics
// pass), their agents and bodies, 20 crates, frames of 1/60 s (so some frames hold no physics step).
double runSandbox(int frames) {
    World world;
    installSimulationSystems(world);
    content::sandbox::SandboxSettings s;
    // No camera is created for this measurement.
    s.camera = false;
    content::sandbox::buildSandbox(s);
    NavigationWorld::current().bake();
    // A second of simulated time passes untimed, as in the other runs, though with shorter frames.
    for (int i = 0; i < 60; ++i)
        world.frame(1.0 / 60.0);
    const auto t = Clock::now();
    for (int i = 0; i < frames; ++i)
        world.frame(1.0 / 60.0);
    return msSince(t) / frames;
}

} // namespace

int main(int argc, char** argv) {
    int frames = 500;
    // The bound i + 1 < argc ensures a value follows, so a trailing --frames is ignored. Text that
    // is not a number reads as 0 and is raised to the minimum of 10; a later --frames replaces an
    // earlier one.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--frames") frames = std::max(10, std::atoi(argv[i + 1]));
    double bakeMs = 0;
    std::printf("frames of %.0f ms, %d timed frames per run\n", kFrame * 1000, frames);
    std::printf("%8s %14s %14s %8s\n", "agents", "engine ms/f", "raw ms/f", "ratio");
    for (int agents : {25, 50, 100, 200}) {
        // The mesh build is reported from the first round only; the others pass null.
        const Result e = runEngine(agents, frames, agents == 25 ? &bakeMs : nullptr);
        const Result r = runRaw(agents, frames);
        // A raw time of 0 prints a ratio of 0 instead of dividing by it.
        std::printf("%8d %14.3f %14.3f %8.2f\n", agents, e.ms, r.ms, r.ms > 0 ? e.ms / r.ms : 0.0);
    }
    std::printf("navigation mesh build of the city: %.1f ms\n", bakeMs);
    std::printf("whole sandbox frame, 50 animated humanoids: %.3f ms\n", runSandbox(frames));
    return 0;
}
