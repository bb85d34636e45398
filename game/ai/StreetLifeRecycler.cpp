#include "game/ai/StreetLifeRecycler.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

namespace game {

namespace {

float flatDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// Below this a member has fallen out of the world and is put back.
constexpr float kLostBelow = -20.f;
// Eye height of what is looked at: a car's roof, a walker's head.
constexpr float kLookHeight = 1.5f;

// Whether a moving body (a car, a bike) other than `moving` is within `radius` of the ground point `at`.
bool crowded(const glm::vec3& at, float radius, const engine::GameObject* moving) {
    for (const engine::Collider* c : engine::Physics::overlapSphere(at + glm::vec3(0, 1, 0), radius)) {
        const engine::Rigidbody* body = c->attachedRigidbody();
        if (body && !body->isKinematic() && body->gameObject() != moving) return true;
    }
    return false;
}

} // namespace

void StreetLifeRecycler::update() {
    wait_ -= engine::Time::deltaTime();
    if (wait_ > 0) return;
    wait_ = interval;
    recycle();
}

void StreetLifeRecycler::onDestroy() {
    for (auto& p : pools)
        for (auto& m : p.members)
            if (m && !isLent(m.get())) engine::destroy(m.get());
}

StreetLifeRecycler::Pool* StreetLifeRecycler::pool(const std::string& name) {
    for (auto& p : pools)
        if (p.name == name) return &p;
    return nullptr;
}

bool StreetLifeRecycler::seen(const glm::vec3& p) const {
    return inSight ? inSight(p) : cameraSees(p);
}

bool StreetLifeRecycler::cameraSees(const glm::vec3& point) const {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return false;
    const glm::vec3 eye = cam->transform()->position();
    const glm::vec3 target = point + glm::vec3(0, kLookHeight, 0);
    const glm::vec3 d = target - eye;
    const float dist = glm::length(d);
    if (dist > sightDistance) return false;
    if (dist < 1.f) return true;
    // a wide cone: what is just off the edge of a wide screen counts as seen
    if (glm::dot(d / dist, cam->transform()->forward()) < std::cos(glm::radians(70.f))) return false;
    // hidden behind a building (scenery has no body; cars and walkers in between hide nothing for good)
    if (auto hit = engine::Physics::lineCast(eye, target))
        if (!hit->rigidbody() && hit->distance < dist - 1.5f) return false;
    return true;
}

bool StreetLifeRecycler::isLent(const engine::GameObject* member) const {
    return std::any_of(lent_.begin(), lent_.end(), [&](const auto& r) { return r.get() == member; });
}

const StreetSpot* StreetLifeRecycler::chooseSpot(const Pool& pool, const glm::vec3& focus, float nearest,
                                                 const engine::GameObject* moving) const {
    std::vector<const StreetSpot*> free;
    for (const StreetSpot& s : pool.spots) {
        const float d = flatDistance(s.position, focus);
        if (d < nearest || d > spawnMax) continue;
        const bool taken = std::any_of(pool.members.begin(), pool.members.end(), [&](const auto& m) {
            return m && m.get() != moving && m->activeSelf() &&
                   flatDistance(m->transform()->position(), s.position) < pool.spacing;
        });
        if (taken || (pool.clearance > 0 && crowded(s.position, pool.clearance, moving))) continue;
        // at the first fill nothing has been seen yet; later, nothing appears in view
        if (filled_ && seen(s.position)) continue;
        free.push_back(&s);
    }
    if (free.empty()) return nullptr;
    return free[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(free.size())))];
}

void StreetLifeRecycler::put(Pool& pool, engine::GameObject* member, const StreetSpot& spot) {
    if (!member->activeSelf()) member->setActive(true);
    if (pool.place) {
        pool.place(member, spot);
        return;
    }
    member->transform()->setPositionAndRotation(
        spot.position, glm::angleAxis(glm::radians(spot.yawDegrees), glm::vec3(0, 1, 0)));
}

void StreetLifeRecycler::recycle() {
    const engine::Transform* f = focus ? focus() : nullptr;
    if (!f) return;
    const glm::vec3 at = f->position();
    for (Pool& pool : pools) {
        // a spent member is cleared away where nobody sees it, and a fresh one built below
        for (auto& m : pool.members)
            if (m && !isLent(m.get()) && pool.spent && pool.spent(m.get()) &&
                !seen(m->transform()->position())) {
                engine::destroy(m.get());
                m = nullptr;
            }
        pool.members.erase(
            std::remove_if(pool.members.begin(), pool.members.end(), [](const auto& m) { return !m; }),
            pool.members.end());
        while (static_cast<int>(pool.members.size()) < pool.count && pool.prefab.valid()) {
            const StreetSpot* s = chooseSpot(pool, at, filled_ ? spawnMin : firstMin, nullptr);
            if (!s) break;
            engine::GameObject* g = engine::instantiate(
                pool.prefab, s->position, glm::angleAxis(glm::radians(s->yawDegrees), glm::vec3(0, 1, 0)));
            if (!g) break; // the template built nothing (its error line says why)
            pool.members.push_back(g);
            put(pool, g, *s);
        }
        for (auto& m : pool.members) {
            if (!m || isLent(m.get())) continue;
            const glm::vec3 p = m->transform()->position();
            const bool lost = p.y < kLostBelow;
            if (m->activeSelf() && !lost && flatDistance(p, at) <= keepRadius) continue;
            if (m->activeSelf() && !lost && seen(p)) continue;
            if (const StreetSpot* s = chooseSpot(pool, at, spawnMin, m.get()))
                put(pool, m.get(), *s);
            else
                m->setActive(false); // nowhere to go yet: it sleeps and costs nothing
        }
    }
    filled_ = true;
}

engine::GameObject* StreetLifeRecycler::lend(const std::string& name, const StreetSpot& at) {
    Pool* p = pool(name);
    if (!p) return nullptr;
    engine::GameObject* member = nullptr;
    if (p->prefab.valid()) {
        member = engine::instantiate(p->prefab, at.position,
                                     glm::angleAxis(glm::radians(at.yawDegrees), glm::vec3(0, 1, 0)));
        if (member) p->members.push_back(member);
    }
    if (!member) {
        const engine::Transform* f = focus ? focus() : nullptr;
        float farthest = -1;
        for (const auto& m : p->members) {
            if (!m || isLent(m.get())) continue;
            const float d = f ? flatDistance(m->transform()->position(), f->position()) : 0.f;
            if (d > farthest) {
                farthest = d;
                member = m.get();
            }
        }
    }
    if (!member) return nullptr;
    lent_.push_back(member);
    put(*p, member, at);
    return member;
}

void StreetLifeRecycler::giveBack(engine::GameObject* member) {
    lent_.erase(
        std::remove_if(lent_.begin(), lent_.end(), [&](const auto& r) { return !r || r.get() == member; }),
        lent_.end());
}

} // namespace game
