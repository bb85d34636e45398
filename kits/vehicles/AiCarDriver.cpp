#include "kits/vehicles/AiCarDriver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "kits/vehicles/RaycastVehicle.h"

namespace kits::vehicles {

namespace {
glm::vec2 flat(const glm::vec3& v) {
    return {v.x, v.z};
}

constexpr float kBumper = 2.3f;     // metres from the car's centre to just past its front bumper
constexpr float kSenseRadius = 1.f; // half the width of the lane swept ahead
constexpr float kSenseHeight = 0.9f;
} // namespace

void AiCarDriver::awake() {
    vehicle_ = getComponent<RaycastVehicle>();
}

void AiCarDriver::onEnable() {
    stuck_ = reversing_ = 0;
    // the route is joined at the first frame that has one (it is often given after the car is made)
    joined_ = false;
}

void AiCarDriver::joinRoute() {
    if (route.empty()) return;
    float best = 1e30f;
    int nearest = 0;
    for (std::size_t i = 0; i < route.size(); ++i) {
        const float d = glm::length(flat(route[i] - transform()->position()));
        if (d < best) {
            best = d;
            nearest = static_cast<int>(i);
        }
    }
    startAt(nearest);
    // the nearest point may be behind: then the one after it is where the route goes on
    if (route.size() >= 2) {
        const glm::vec2 fwd = flat(transform()->forward());
        if (glm::dot(flat(route[static_cast<std::size_t>(next_)] - transform()->position()), fwd) < 0)
            startAt(next_ + 1);
    }
}

void AiCarDriver::startAt(int index) {
    const int n = static_cast<int>(route.size());
    next_ = n > 0 ? ((index % n) + n) % n : 0;
    joined_ = n > 0;
}

// The point `lookAhead` metres further along the route than the car's place on it (the foot of the car
// on the line from the last waypoint to the next); steering at it keeps the car on that line.
glm::vec3 AiCarDriver::followPoint(const glm::vec3& here, float lookAhead, bool mayTurn) {
    const int n = static_cast<int>(route.size());
    const auto at = [&](int i) { return route[static_cast<std::size_t>(((i % n) + n) % n)]; };
    // passing a waypoint, or coming within reach of it, moves on to the next (at most once round)
    bool passed = false;
    for (int guard = 0; guard < n; ++guard) {
        const glm::vec2 a = flat(at(next_ - 1)), b = flat(at(next_)), p = flat(here);
        const glm::vec2 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        const float t = len2 > 1e-6f ? glm::dot(p - a, ab) / len2 : 1.f;
        if (t < 1.f && glm::length(b - p) >= reachRadius) break;
        next_ = (next_ + 1) % n;
        passed = true;
    }
    // a turn onto another route: once a frame
    if (passed && mayTurn && network && chooseWayOn()) return followPoint(here, lookAhead, false);
    glm::vec2 a = flat(at(next_ - 1)), b = flat(at(next_));
    const glm::vec2 ab = b - a;
    const float len = glm::length(ab);
    const float t = len > 1e-3f ? std::clamp(glm::dot(flat(here) - a, ab) / (len * len), 0.f, 1.f) : 1.f;
    float left = lookAhead - (1.f - t) * len;
    if (left <= 0 || len < 1e-3f) {
        const glm::vec2 p = a + ab * (t + (len > 1e-3f ? lookAhead / len : 0.f));
        return {p.x, here.y, p.y};
    }
    // the look-ahead runs past the next waypoint into the following leg (the corner is cut a little)
    a = b;
    b = flat(at(next_ + 1));
    const float len2 = glm::length(b - a);
    const glm::vec2 p = len2 > 1e-3f ? a + (b - a) * std::min(1.f, left / len2) : a;
    return {p.x, here.y, p.y};
}

// At the waypoint just passed, the ways on along the network's other routes that pass within
// `junctionRadius` of it and do not turn back; one of them or its own way is drawn.
bool AiCarDriver::chooseWayOn() {
    const int n = static_cast<int>(route.size());
    if (n < 2) return false;
    const auto at = [&](int i) { return route[static_cast<std::size_t>(((i % n) + n) % n)]; };
    const glm::vec2 passed = flat(at(next_ - 1));
    const glm::vec2 came = passed - flat(at(next_ - 2)); // the way it came to the waypoint
    if (glm::dot(came, came) < 1e-6f) return false;
    const glm::vec2 heading = glm::normalize(came);
    struct WayOn {
        const std::vector<glm::vec3>* loop;
        int from;
    };
    std::vector<WayOn> ways;
    for (const auto& loop : *network) {
        const int m = static_cast<int>(loop.size());
        if (m < 2 || loop == route) continue;
        for (int k = 0; k < m; ++k) {
            if (glm::length(flat(loop[static_cast<std::size_t>(k)]) - passed) > junctionRadius) continue;
            const glm::vec2 on =
                flat(loop[static_cast<std::size_t>((k + 1) % m)] - loop[static_cast<std::size_t>(k)]);
            if (glm::dot(on, on) > 1e-6f && glm::dot(glm::normalize(on), heading) > -0.2f)
                ways.push_back({&loop, k});
        }
    }
    if (ways.empty()) return false;
    const int pick = engine::Random::range(0, static_cast<int>(ways.size()) + 1);
    if (pick == static_cast<int>(ways.size())) return false; // on along its own route
    const WayOn way = ways[static_cast<std::size_t>(pick)];
    route = *way.loop;
    next_ = (way.from + 1) % static_cast<int>(route.size());
    ++turns_;
    return true;
}

// The nearest body within `range` along `direction` from the front bumper that the car should wait for.
// While it edges on past a car, only the bodies it always waits for count.
AiCarDriver::Sensed AiCarDriver::senseAhead(const glm::vec3& here, const glm::vec3& direction,
                                            float range) const {
    const RaycastVehicle* v = vehicle_.get();
    const engine::Rigidbody* own = v ? v->body() : nullptr;
    const glm::vec3 dir = glm::normalize(direction);
    // 0: not in its way; 1: waited for a while; 2: waited for always
    const auto kind = [&](const engine::Collider* c) {
        const engine::Rigidbody* body = c ? c->attachedRigidbody() : nullptr;
        if (!body || body == own) return 0; // scenery is the route's business, not the sensor's
        const std::string& tag = body->gameObject()->tag();
        if (std::find(yieldTags.begin(), yieldTags.end(), tag) != yieldTags.end()) return 2;
        if (body->isKinematic() || body->mass() < yieldMass) return 0;
        // edging on passes a car across its way, never the one it queues behind
        const glm::vec3 theirs = body->gameObject()->transform()->forward();
        return edging_ <= 0 || glm::dot(glm::vec2(theirs.x, theirs.z), glm::vec2(dir.x, dir.z)) > 0.85f ? 1
                                                                                                        : 0;
    };
    const glm::vec3 front = here + glm::vec3(0, kSenseHeight, 0) + dir * kBumper;
    Sensed out;
    // something already touching the bumper is in the way at no distance
    for (const engine::Collider* c : engine::Physics::overlapSphere(front, kSenseRadius))
        if (const int k = kind(c)) {
            out.distance = 0;
            out.always = out.always || k == 2;
        }
    if (out.distance == 0) return out;
    for (const auto& hit : engine::Physics::sphereCastAll(front, kSenseRadius, dir, range))
        if (const int k = kind(hit.collider.get())) return {hit.distance, k == 2};
    return out;
}

void AiCarDriver::update() {
    RaycastVehicle* v = vehicle_.get();
    if (!v) return;
    VehicleControls& c = v->controls;
    c = VehicleControls{};
    clear_ = 1e9f;
    heldUp_ = false;
    const bool chasing = target && target->gameObject()->activeInHierarchy();
    // a route needs two points: with one or none there is nowhere to go, so the car waits in place
    if (!chasing && route.size() < 2) {
        c.brake = 1;
        return;
    }
    if (!chasing && !joined_) joinRoute();
    const glm::vec3 here = transform()->position();
    const float speed = v->speed();
    const glm::vec3 goal =
        chasing ? target->position() : followPoint(here, std::clamp(speed * 0.7f, 5.f, 12.f));
    const glm::vec2 to = flat(goal - here);
    const glm::vec2 fwd = flat(transform()->forward());
    const glm::vec2 right = flat(transform()->right());
    const float dist = glm::length(to);
    float steer = 0, turn = 0;
    if (dist > 0.01f && glm::length(fwd) > 0.01f) {
        const glm::vec2 dir = to / dist;
        const float side = glm::dot(dir, glm::normalize(right));
        const float ahead = glm::dot(dir, glm::normalize(fwd));
        turn = std::atan2(side, ahead); // radians, positive: goal to the right
        steer = std::clamp(turn * 1.6f, -1.f, 1.f);
    }
    const float dt = engine::Time::deltaTime();
    if (reversing_ > 0) {
        reversing_ -= dt;
        c.throttle = -0.8f;
        c.steer = -steer;
        return;
    }
    float wanted = chasing ? chaseSpeed : cruiseSpeed;
    if (std::abs(turn) > 0.6f) wanted = std::min(wanted, cornerSpeed);
    if (!chasing) {
        // slow down before a sharp corner of the route, not in it
        const int n = static_cast<int>(route.size());
        const glm::vec2 a = flat(route[static_cast<std::size_t>((next_ + n - 1) % n)]);
        const glm::vec2 b = flat(route[static_cast<std::size_t>(next_)]);
        const glm::vec2 e = flat(route[static_cast<std::size_t>((next_ + 1) % n)]);
        const float la = glm::length(b - a), le = glm::length(e - b);
        if (la > 1e-3f && le > 1e-3f && glm::dot((b - a) / la, (e - b) / le) < 0.8f &&
            glm::length(b - flat(here)) < 8.f + speed * 1.5f)
            wanted = std::min(wanted, cornerSpeed);
    }
    if (yieldToTraffic && !chasing) {
        glm::vec3 look = dist > 0.01f ? glm::vec3(to.x, 0, to.y) : transform()->forward();
        look.y = 0;
        if (glm::length(look) < 1e-3f) look = glm::vec3(0, 0, 1);
        // far enough to stop from this speed at a gentle 4 m/s², and the gap on top
        const float range = stopGap + 6.f + std::max(0.f, speed) * std::max(0.f, speed) / 8.f;
        edging_ = std::max(0.f, edging_ - dt);
        const Sensed ahead = senseAhead(here, look, range);
        clear_ = ahead.distance;
        const float allowed = std::max(0.f, (clear_ - stopGap) * followGain);
        heldUp_ = allowed < 0.5f;
        waited_ = heldUp_ && !ahead.always ? waited_ + dt : 0.f;
        if (waited_ > patience) {
            // two cars that wait for each other would wait for ever: this one edges on for a moment
            waited_ = 0;
            edging_ = 2.5f;
        }
        wanted = std::min(wanted, edging_ > 0 && !heldUp_ ? cornerSpeed * 0.5f : allowed);
    }
    c.steer = steer;
    if (wanted < 0.5f) {
        // hold still: a negative throttle at a standstill would reverse
        c.throttle = 0;
        c.brake = 1;
        stuck_ = 0;
        return;
    }
    c.throttle = std::clamp((wanted - speed) * throttleGain, -1.f, 1.f);
    // pushing against a wall: back out for a moment
    stuck_ = c.throttle > 0.5f && std::abs(speed) < 0.8f ? stuck_ + dt : 0.f;
    if (stuck_ > 1.5f) {
        stuck_ = 0;
        reversing_ = 1.2f;
    }
}

} // namespace kits::vehicles
