/*
 * Holds the part of a collider that does not depend on its shape: settings, registration with a
 * PhysicsWorld, and world-space bounds. Setters only report a change through physics_, which is
 * null while the collider is unregistered; the simulation then calls makeShape when it rebuilds.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ClassWide.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using namespace physics_detail;

namespace {
ClassWide<std::uint64_t> g_colliderCount;

} // namespace

// Appends the 12 outward-facing triangles of a box given by its 8 corners (bit 0: +x, bit 1: +y, bit 2: +z).
void Collider::appendBox(const glm::vec3 (&c)[8], std::vector<glm::vec3>& vertices,
                         std::vector<int>& indices) {
    // Indices are offset by what the buffer already holds, so several colliders can share it: with
    // 8 vertices present, corner 3 becomes index 11.
    const int base = static_cast<int>(vertices.size());
    for (const auto& p : c)
        vertices.push_back(p);
    // each face as a quad a b c d, counter-clockwise seen from outside
    static const int faces[6][4] = {
        {0, 4, 6, 2}, // -x
        {1, 3, 7, 5}, // +x
        {0, 1, 5, 4}, // -y
        {2, 6, 7, 3}, // +y
        {0, 2, 3, 1}, // -z
        {4, 5, 7, 6}, // +z
    };
    for (const auto& f : faces) {
        indices.insert(indices.end(), {base + f[0], base + f[1], base + f[2]});
        indices.insert(indices.end(), {base + f[0], base + f[2], base + f[3]});
    }
}

Collider::Collider() : id_(++*g_colliderCount) {}

Collider::~Collider() {
    // physics_ is cleared when the world removes the collider or shuts down, so a non-null pointer
    // means it is still registered.
    if (physics_) physics_->removeCollider(this);
}

void Collider::setIsTrigger(bool on) {
    if (on == isTrigger_) return;
    isTrigger_ = on;
    shapeChanged();
}

void Collider::setCenter(const glm::vec3& c) {
    center_ = c;
    shapeChanged();
}

void Collider::setNavigationStatic(bool on) {
    if (on == navigationStatic_) return;
    navigationStatic_ = on;
    if (physics_) physics_->navigationGeometryChanged();
}

void Collider::shapeChanged() {
    if (physics_) physics_->colliderChanged(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // While registered, the answer is what syncStructure last stored; otherwise the nearest body
    // up the hierarchy is looked up.
    if (physics_) return attached_;
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* rb = t->gameObject()->getComponent<Rigidbody>()) return rb;
    return nullptr;
}

void Collider::deliverCollision(Component* receiver, const Collision& collision) {
    (receiver->*(&Collider::onCollisionEnter))(collision);
}

void Collider::deliverTrigger(Component* receiver, Collider& other) {
    (receiver->*(&Collider::onTriggerEnter))(other);
}

void Collider::onEnable() {
    PhysicsWorld::current().addCollider(this);
}

void Collider::onDisable() {
    if (physics_) physics_->removeCollider(this);
}

Bounds Collider::bounds() const {
    Transform* t = transform();
    const glm::vec3 scale = t->lossyScale();
    std::unique_ptr<btCollisionShape> temp;
    const btCollisionShape* shape = shape_.get();
    // The simulation's shape is reused only when it was built at the current scale; otherwise a
    // temporary one is made, leaving the simulation state untouched.
    if (!shape || builtScale_ != scale) {
        temp = makeShape(scale);
        shape = temp.get();
    }
    const glm::quat rot = t->rotation();
    const glm::vec3 pos = t->position() + rot * (center_ * scale);
    btVector3 lo, hi;
    shape->getAabb(toBt(pos, rot), lo, hi);
    // Corners become centre and half size: (0,0,0) and (2,4,6) give (1,2,3) for both.
    return Bounds{toGlm(lo + hi) * 0.5f, toGlm(hi - lo) * 0.5f};
}

void Collider::appendTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const {
    // The default surface is the world-aligned bounding box, so a rotated shape contributes more
    // than its real outline unless a subclass overrides this.
    const Bounds b = bounds();
    glm::vec3 c[8];
    const glm::vec3 lo = b.min(), hi = b.max();
    for (int i = 0; i < 8; ++i)
        c[i] = {(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    appendBox(c, vertices, indices);
}

bool Collider::solidFootprint(std::vector<glm::vec3>&, float&, float&) const {
    return false;
}

} // namespace engine
