/*
 * Tests whether a body's solid shape has room at a place and searches outwards for one that has.
 * shapeOf reduces the colliders to a world-aligned box, fits fills that box with spheres and asks
 * physics about each, and nearestFree repeats fits over growing rings. Nothing is moved; the
 * caller gets a position to use.
 */
#include "game/gameplay/FreePlacement.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace game {

namespace {

// The body's solid shape as a box around its origin: centre offset and half size.
bool shapeOf(const engine::GameObject* body, glm::vec3& offset, glm::vec3& extents) {
    bool any = false;
    glm::vec3 lo(0.f), hi(0.f);
    for (const engine::Collider* c : body->getComponentsInChildren<engine::Collider>(true)) {
        if (c->isTrigger()) continue;
        const engine::Bounds b = c->bounds();
        // The first solid collider sets the box by itself; merging it with the initial zeros would
        // stretch the box to the world origin.
        lo = any ? glm::min(lo, b.min()) : b.min();
        hi = any ? glm::max(hi, b.max()) : b.max();
        any = true;
    }
    if (!any) return false;
    const glm::vec3 origin = body->transform()->position();
    // Taken from the body's present rotation, so the result holds for a move without a turn.
    offset = (lo + hi) * 0.5f - origin;
    extents = (hi - lo) * 0.5f;
    return true;
}

// The body's colliders are still at its old place during the test and would otherwise block spots
// close by.
bool ignored(const engine::Collider* c, const engine::GameObject* a, const engine::GameObject* b) {
    const engine::Transform* t = c->transform();
    return (a && t->isChildOf(a->transform())) || (b && t->isChildOf(b->transform()));
}

} // namespace

float FreePlacement::originAboveBottom(const engine::GameObject* body) {
    glm::vec3 offset, extents;
    if (!body || !shapeOf(body, offset, extents)) return 0.f;
    // A box from 1 below the origin to 3 above has offset 1 and half height 2, which gives 1.
    return extents.y - offset.y;
}

bool FreePlacement::fits(const engine::GameObject* body, const glm::vec3& at,
                         const engine::GameObject* alsoIgnore) {
    if (!body) return true;
    glm::vec3 offset, extents;
    // A body without solid colliders has nothing to overlap, so it fits anywhere.
    if (!shapeOf(body, offset, extents)) return true;
    // the box filled with spheres as wide as its thinnest side, lifted a little off the floor it stands on
    constexpr float kLift = 0.08f;
    // The lower limit keeps the radius above zero for flat shapes, since steps divides by it.
    const float r = std::max(0.15f, std::min({extents.x, extents.y, extents.z}));
    const glm::vec3 centre = at + offset + glm::vec3(0, kLift, 0);
    const glm::vec3 span = glm::max(extents - glm::vec3(r), glm::vec3(0.f));
    // Half sizes 1, 0.75 and 2 give radius 0.75, spans 0.25, 0 and 1.25, and steps 1, 0 and 2: 3 x
    // 1 x 5 = 15 spheres. The cap of 6 limits an axis to 13.
    const auto steps = [r](float s) { return std::min(6, static_cast<int>(std::ceil(s / r))); };
    const int nx = steps(span.x), ny = steps(span.y), nz = steps(span.z);
    for (int i = -nx; i <= nx; ++i)
        for (int j = -ny; j <= ny; ++j)
            for (int k = -nz; k <= nz; ++k) {
                // An axis with zero steps stays at the centre, which also avoids dividing by zero.
                const glm::vec3 p = centre + glm::vec3(nx ? span.x * i / nx : 0.f, ny ? span.y * j / ny : 0.f,
                                                       nz ? span.z * k / nz : 0.f);
                for (const engine::Collider* c : engine::Physics::overlapSphere(p, r * 0.95f))
                    if (!ignored(c, body, alsoIgnore)) return false;
            }
    return true;
}

glm::vec3 FreePlacement::nearestFree(const engine::GameObject* body, const glm::vec3& wanted,
                                     const engine::GameObject* alsoIgnore, float maxDistance) {
    // Physics must know of transforms moved this frame before the first query; fits does not do
    // this itself.
    engine::Physics::syncTransforms();
    if (fits(body, wanted, alsoIgnore)) return wanted;
    constexpr float kStep = 0.5f;
    // The small tolerance keeps the last ring from being lost to rounding when it lies exactly at
    // maxDistance.
    for (float ring = kStep; ring <= maxDistance + 1e-3f; ring += kStep) {
        // enough points round each ring that neighbours are about a step apart
        const int around = std::max(8, static_cast<int>(std::ceil(2.f * 3.14159265f * ring / kStep)));
        // Ring 0.5 takes the minimum of 8 points, ring 1 takes 13 (12.57 rounded up).
        for (int a = 0; a < around; ++a) {
            const float angle = 2.f * 3.14159265f * static_cast<float>(a) / static_cast<float>(around);
            const glm::vec3 p = wanted + glm::vec3(std::sin(angle) * ring, 0, std::cos(angle) * ring);
            if (fits(body, p, alsoIgnore)) return p;
        }
    }
    // Looks the same as an immediate fit; a caller that must tell them apart has to ask fits
    // again.
    return wanted;
}

} // namespace game
