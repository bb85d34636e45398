/*
 * Watches a list of bodies each physics step and puts back on a road any that stays out of play
 * too long. Each step classifies a body, adds to its timer or clears it, and on reaching the limit
 * moves the body to the closest point of the road lines. Timers are matched to bodies by index, so
 * reordering the list hands a running timer to another body.
 */
#include "game/gameplay/StuckRecovery.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/FreePlacement.h"
#include "game/ui_framework/ZunMessagingSystem.h"

namespace game {

StuckRecovery::Trouble StuckRecovery::troubleOf(const engine::GameObject* body) const {
    if (!body) return Trouble::None;
    const engine::Transform* t = body->transform();
    const glm::vec3 p = t->position();
    if (p.y < lowestHeight) return Trouble::Fallen;
    if (p.x < areaMin.x || p.x > areaMax.x || p.z < areaMin.y || p.z > areaMax.y) return Trouble::OutOfArea;
    // The up vector's height is the cosine of the tilt, so anything past about 78 degrees counts,
    // including a body lying on its side.
    if (t->up().y < 0.2f) return Trouble::UpsideDown;
    return Trouble::None;
}

bool StuckRecovery::nearestRoad(const glm::vec3& p, const glm::vec3& heading, glm::vec3& point,
                                glm::vec3& along) const {
    float best = std::numeric_limits<float>::max();
    const glm::vec2 q(p.x, p.z);
    for (const RoadLine& r : roads) {
        const glm::vec2 a(r.from.x, r.from.z), b(r.to.x, r.to.z);
        const glm::vec2 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        // Clamping keeps the point on the segment: for a road from x 0 to 100, a body at x 130
        // gets s = 1, the far end. A road of zero length uses its start and avoids dividing by
        // zero.
        const float s = len2 > 0 ? std::clamp(glm::dot(q - a, ab) / len2, 0.f, 1.f) : 0.f;
        const glm::vec2 c = a + ab * s;
        const float d = glm::distance(q, c);
        if (d >= best) continue;
        best = d;
        // Height is interpolated with the same s: from 2 to 6 at s = 0.25 gives 3.
        point = glm::vec3(c.x, r.from.y + (r.to.y - r.from.y) * s, c.y);
        along = len2 > 0 ? glm::normalize(glm::vec3(ab.x, 0, ab.y)) : glm::vec3(0, 0, 1);
    }
    if (best == std::numeric_limits<float>::max()) return false;
    if (glm::dot(along, glm::vec3(heading.x, 0, heading.z)) < 0) along = -along;
    return true;
}

void StuckRecovery::recover(engine::GameObject* body) {
    if (!body) return;
    engine::Transform* t = body->transform();
    glm::vec3 point, along;
    if (!nearestRoad(t->position(), t->forward(), point, along)) return;
    // quatLookAt turns the -Z axis towards its argument, so passing the negated direction makes +Z
    // point along the road.
    const glm::quat facing = glm::quatLookAt(-along, glm::vec3(0, 1, 0));
    t->setPositionAndRotation(point, facing);
    // the shape's bottom `placeHeight` over the road, whatever the height of the body's origin
    const glm::vec3 wanted = point + glm::vec3(0, placeHeight + FreePlacement::originAboveBottom(body), 0);
    t->setPosition(FreePlacement::nearestFree(body, wanted));
    if (auto* rb = body->getComponent<engine::Rigidbody>()) {
        // Without this the body would keep its falling speed and spin after being moved.
        rb->setVelocity(glm::vec3(0.f));
        rb->setAngularVelocity(glm::vec3(0.f));
    }
    engine::Physics::syncTransforms();
    ++recoveries_;
    if (onRecovered)
        onRecovered(message);
    else if (auto* messages = ZunMessagingSystem::Instance())
        messages->showPanelWithFallBack("OnScreenMessageTop", nullptr, message, std::nullopt, 2);
}

void StuckRecovery::fixedUpdate() {
    // New bodies start with a timer of zero.
    troubleTime_.resize(bodies.size(), 0.f);
    const float dt = engine::Time::fixedDeltaTime();
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        engine::GameObject* body = bodies[i].get();
        const Trouble trouble = body && body->activeInHierarchy() ? troubleOf(body) : Trouble::None;
        if (trouble == Trouble::None) {
            troubleTime_[i] = 0;
            continue;
        }
        troubleTime_[i] += dt;
        // One timer serves every kind of trouble: with the default limits, 1.2 s upside down
        // followed by dropping below the lowest height triggers at once, as the limit falls from 3
        // s to 1 s.
        if (troubleTime_[i] >= (trouble == Trouble::Fallen ? fallSeconds : stuckSeconds)) {
            // Restarting here also spaces out retries when there is no road to use.
            troubleTime_[i] = 0;
            recover(body);
        }
    }
}

} // namespace game
