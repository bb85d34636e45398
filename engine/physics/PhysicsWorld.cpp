/*
 * Mirrors colliders and rigidbodies into a Bullet world, steps it, and answers ray, sweep and
 * overlap queries. Additions and changes are marked dirty and built later by syncStructure, while
 * syncTransforms carries moved transforms into Bullet. A physicsStep syncs first, advances Bullet,
 * writes the poses of active dynamic bodies back, then collects contacts and dispatches the pairs
 * that have begun to touch. Bullet holds raw pointers to the shapes and objects used here, so
 * anything must leave the Bullet world or its compound before it is freed.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using namespace physics_detail;

namespace {

// Contacts farther apart than this do not count as touching.
constexpr float kContactOffset = 0.01f;

// The collider a Bullet object (and, for a body, its compound child) stands for.
Collider* colliderFrom(const btCollisionObject* o, int childIndex) {
    if (!o) return nullptr;
    // The user index tells what type the user pointer has, so it must be checked before the cast.
    if (o->getUserIndex() == StandaloneCollider) return static_cast<Collider*>(o->getUserPointer());
    if (o->getUserIndex() == BodyObject) {
        auto* rb = static_cast<Rigidbody*>(o->getUserPointer());
        const auto& parts = rb->colliders();
        // A body's parts have the same order as its compound's children, so the child index
        // selects the collider directly. An index of -1 means no child was reported; that is still
        // unambiguous for a body with one part, otherwise the result is null and callers drop the
        // hit.
        if (childIndex >= 0 && childIndex < static_cast<int>(parts.size())) return parts[childIndex];
        if (parts.size() == 1) return parts[0];
    }
    return nullptr;
}

bool layerInMask(const Collider* c, LayerMask mask) {
    const int layer = c->gameObject()->layer();
    // The range test comes first because shifting a 32-bit value by 32 or more, or by a negative
    // count, is undefined. Layer 3, for example, tests bit value 8.
    return layer >= 0 && layer < 32 && (mask & (1u << layer));
}

bool acceptForQuery(const Collider* c, LayerMask mask, QueryTriggers triggers) {
    if (!c) return false;
    if (c->isTrigger() && triggers == QueryTriggers::Ignore) return false;
    return layerInMask(c, mask);
}

// Whether any collider of a Bullet object could pass a query's filter.
bool objectMayPass(const btCollisionObject* o, LayerMask mask, QueryTriggers triggers) {
    if (o->getUserIndex() == StandaloneCollider) return acceptForQuery(colliderFrom(o, -1), mask, triggers);
    // One acceptable part is enough to let the whole body through. This is a coarse test; the
    // callbacks check the part actually hit again, so a ray can still pass through a filtered part
    // of an accepted body.
    if (o->getUserIndex() == BodyObject) {
        for (Collider* c : static_cast<Rigidbody*>(o->getUserPointer())->colliders())
            if (acceptForQuery(c, mask, triggers)) return true;
    }
    return false;
}

// Child index of a ray hit inside a compound shape.
int hitChild(const btCollisionWorld::LocalRayResult& r) {
    // Bullet reports a compound's child number in m_triangleIndex. For a standalone mesh the same
    // field is a triangle number, which colliderFrom ignores for standalone colliders.
    return r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
}

// Keeps the nearest accepted collider beside Bullet's own closest-hit data. Each accepted hit
// shortens the ray, so a later one can only be nearer and may overwrite `hit`.
struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
    ClosestRay(const btVector3& from, const btVector3& to, LayerMask m, QueryTriggers t)
        : ClosestRayResultCallback(from, to), mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return objectMayPass(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = colliderFrom(r.m_collisionObject, hitChild(r));
        // Returning the fraction unchanged leaves the ray at its present length, so a rejected
        // collider does not hide one behind it.
        if (!acceptForQuery(c, mask, triggers)) return m_closestHitFraction;
        hit = c;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    LayerMask mask;
    QueryTriggers triggers;
    Collider* hit = nullptr;
};

// Gathers hits without ever shortening the ray: m_closestHitFraction stays at its starting value,
// so Bullet goes on testing farther objects. Hits arrive in no useful order and are sorted by
// rayCastAll.
struct AllRay : btCollisionWorld::RayResultCallback {
    AllRay(const btVector3& f, const btVector3& t, LayerMask m, QueryTriggers q)
        : from(f), to(t), mask(m), triggers(q) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return objectMayPass(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = colliderFrom(r.m_collisionObject, hitChild(r));
        if (!acceptForQuery(c, mask, triggers)) return m_closestHitFraction;
        // The normal may come in the hit object's local space; rotating it by the object's basis
        // makes all stored normals world normals.
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hits.push_back({c, r.m_hitFraction, toGlm(n)});
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction; // keep going: every hit counts
    }
    struct Hit {
        Collider* collider;
        float fraction;
        glm::vec3 normal;
    };
    btVector3 from, to;
    LayerMask mask;
    QueryTriggers triggers;
    std::vector<Hit> hits;
};

// Every collider a swept sphere meets; the sweep goes on past each hit.
struct AllSweep : btCollisionWorld::ConvexResultCallback {
    AllSweep(LayerMask m, QueryTriggers q) : mask(m), triggers(q) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return objectMayPass(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = colliderFrom(r.m_hitCollisionObject, child);
        if (!acceptForQuery(c, mask, triggers)) return m_closestHitFraction;
        hits.push_back({c, r.m_hitFraction, toGlm(r.m_hitNormalLocal), toGlm(r.m_hitPointLocal)});
        return m_closestHitFraction; // keep going: every hit counts
    }
    struct Hit {
        Collider* collider;
        float fraction;
        glm::vec3 normal;
        glm::vec3 point;
    };
    LayerMask mask;
    QueryTriggers triggers;
    std::vector<Hit> hits;
};

// Collects the colliders that touch a temporary probe object. Ids go into a set because Bullet
// reports contact points, and one collider can produce several.
struct SphereContacts : btCollisionWorld::ContactResultCallback {
    SphereContacts(const btCollisionObject* p, LayerMask m, QueryTriggers t)
        : probe(p), mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return objectMayPass(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet may pass the probe as either side, so the other side is found by comparison. Its
        // wrapper's m_index is the child number when it belongs to a compound.
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe ? w1 : w0;
        Collider* c = colliderFrom(other->getCollisionObject(), other->m_index);
        if (acceptForQuery(c, mask, triggers)) found.insert(c->id());
        return 0;
    }
    const btCollisionObject* probe;
    LayerMask mask;
    QueryTriggers triggers;
    std::set<std::uint64_t> found;
};

} // namespace

// Decides which pairs of Bullet objects the broadphase hands on to contact generation.
struct FilterCallback : btOverlapFilterCallback {
    PhysicsWorld* owner = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Both sides must accept each other's group before the game's own rules are asked.
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        return owner->pairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                  static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
};

// Member order matters: C++ builds members top down and destroys them in reverse, so the
// dispatcher, broadphase and solver exist before `world` takes their addresses and outlive it.
struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    FilterCallback filter;
};

PhysicsWorld::PhysicsWorld() : bt_(std::make_unique<Bullet>()) {
    bt_->filter.owner = this;
    bt_->world.getPairCache()->setOverlapFilterCallback(&bt_->filter);
    bt_->world.setGravity(toBt(gravity_));
    // static objects are refreshed by hand when they move; Bullet only updates the bounds of active bodies
    bt_->world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    shutdown();
}

// Creates the physics system on first use, so a world gets one only when something asks for it.
PhysicsWorld& PhysicsWorld::of(World& world) {
    if (auto* p = world.system<PhysicsWorld>()) return *p;
    return *world.addSystem(std::make_unique<PhysicsWorld>());
}

btDiscreteDynamicsWorld* PhysicsWorld::bulletWorld() {
    return bt_ ? &bt_->world : nullptr;
}

// Safe to repeat, since the null test ends a second call; the destructor relies on this after an
// explicit shutdown. Both loops walk copies because removeBody and removeCollider erase from the
// containers. Bullet itself goes last, as the removals still need it.
void PhysicsWorld::shutdown() {
    if (!bt_) return;
    for (Rigidbody* b : std::vector<Rigidbody*>(bodies_))
        removeBody(b);
    for (auto& [id, c] : std::map<std::uint64_t, Collider*>(colliders_))
        removeCollider(c);
    touching_.clear();
    bt_.reset();
}

// Bullet's world setter also overwrites gravity on bodies, so each body reapplies its own
// afterwards. Dynamic bodies are woken because a sleeping one would otherwise hang still under the
// new gravity.
void PhysicsWorld::setGravity(const glm::vec3& g) {
    gravity_ = g;
    if (!bt_) return;
    bt_->world.setGravity(toBt(g));
    for (Rigidbody* b : bodies_) {
        b->applyGravity();
        if (!b->kinematic_) b->body_->activate(true);
    }
}

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    // The flat 32 by 32 table is written in both directions so that lookups need not order their
    // arguments: layers 3 and 8 set entries 3*32+8 = 104 and 8*32+3 = 259.
    ignored_[a * 32 + b] = ignore;
    ignored_[b * 32 + a] = ignore;
}

bool PhysicsWorld::layersIgnored(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return ignored_[a * 32 + b];
}

std::vector<Collider*> PhysicsWorld::colliders() const {
    std::vector<Collider*> out;
    out.reserve(colliders_.size());
    for (auto& [id, c] : colliders_)
        out.push_back(c);
    return out;
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::addCollider(Collider* c) {
    // Adding twice is a no-op, as is adding after shutdown. Nothing reaches Bullet yet; the next
    // syncStructure finds the owner and builds the shape, so several changes before it cost one
    // build.
    if (!bt_ || c->physics_ == this) return;
    c->physics_ = this;
    c->dirty_ = true;
    colliders_[c->id_] = c;
    if (c->navigationStatic_) ++navVersion_;
    structureDirty_ = true;
}

// Unlike adding, removal acts on Bullet at once. The shape is freed only after detach, because a
// collision object or a body's compound points to it until then.
void PhysicsWorld::removeCollider(Collider* c) {
    if (c->physics_ != this) return;
    if (c->navigationStatic_) ++navVersion_;
    detach(c);
    colliders_.erase(c->id_);
    c->physics_ = nullptr;
    c->attached_ = nullptr;
    c->shape_.reset();
    c->dirty_ = true;
}

void PhysicsWorld::colliderChanged(Collider* c) {
    c->dirty_ = true;
    structureDirty_ = true;
}

void PhysicsWorld::addBody(Rigidbody* b) {
    if (!bt_ || b->physics_ == this) return;
    b->physics_ = this;
    bodies_.push_back(b);
    b->partsDirty_ = true;
    Transform* t = b->transform();
    // All three poses start at the transform's place. If the interpolation pose lagged behind, a
    // kinematic body's first step would read the gap as movement and derive a false velocity.
    const btTransform pose = toBt(t->position(), t->rotation());
    b->body_->setWorldTransform(pose);
    b->body_->setInterpolationWorldTransform(pose);
    b->motion_->setWorldTransform(pose);
    b->seenVersion_ = chainVersion(t);
    structureDirty_ = true;
}

// Takes the body out of the world and sets its colliders free. They stay registered but dirty, so
// the next syncStructure attaches them to a body farther up the hierarchy or makes them static.
void PhysicsWorld::removeBody(Rigidbody* b) {
    if (b->physics_ != this) return;
    if (b->inWorld_) bt_->world.removeRigidBody(b->body_.get());
    b->inWorld_ = false;
    // Children are removed from the end, so no remaining child changes its index. The compound
    // only borrows the shapes; the colliders keep them.
    while (b->compound_->getNumChildShapes() > 0)
        b->compound_->removeChildShapeByIndex(b->compound_->getNumChildShapes() - 1);
    for (Collider* c : b->parts_) {
        c->body_ = nullptr;
        c->childIndex_ = -1;
        c->dirty_ = true;
    }
    b->parts_.clear();
    // Triggers are not in parts_ but still name the body in attached_, so every collider is
    // searched to leave no pointer to it behind.
    for (auto& [id, c] : colliders_)
        if (c->attached_ == b) {
            c->attached_ = nullptr;
            c->dirty_ = true;
        }
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), b), bodies_.end());
    b->physics_ = nullptr;
    structureDirty_ = true;
}

void PhysicsWorld::bodyChanged(Rigidbody* b) {
    b->partsDirty_ = true;
    structureDirty_ = true;
}

// ---------------------------------------------------------------- structure

void PhysicsWorld::detach(Collider* c) {
    // A collider is in Bullet in one of two ways, as its own object or as a child of a body's
    // compound; this undoes whichever applies. It may be called for one that is not placed.
    if (c->object_) {
        bt_->world.removeCollisionObject(c->object_.get());
        c->object_.reset();
    }
    if (Rigidbody* b = c->body_) {
        auto& parts = b->parts_;
        auto it = std::find(parts.begin(), parts.end(), c);
        if (it != parts.end()) {
            // mirror the compound's swap-with-last removal so child indices keep matching
            const int i = static_cast<int>(it - parts.begin());
            b->compound_->removeChildShapeByIndex(i);
            // With parts A, B, C, removing index 0 leaves C, B, and C's childIndex_ becomes 0.
            // Removing the last part moves nothing, hence the bounds test before the index is
            // updated.
            parts[i] = parts.back();
            parts.pop_back();
            if (i < static_cast<int>(parts.size())) parts[i]->childIndex_ = i;
        }
        b->partsDirty_ = true;
        structureDirty_ = true;
        c->body_ = nullptr;
        c->childIndex_ = -1;
    }
}

// Builds the shape at the current world scale and places it. The caller must have run detach and
// set body_ and attached_ first: assigning shape_ frees the old shape, which Bullet must no longer
// use.
void PhysicsWorld::attach(Collider* c) {
    Transform* t = c->transform();
    c->builtScale_ = t->lossyScale();
    c->shape_ = c->makeShape(c->builtScale_);
    c->seenVersion_ = chainVersion(t);
    c->dirty_ = false;
    // A body's part gets no object of its own. rebuildBody adds its shape to the compound later in
    // the same syncStructure.
    if (c->body_) {
        c->body_->partsDirty_ = true;
        return;
    }
    c->object_ = std::make_unique<btCollisionObject>();
    btCollisionObject* o = c->object_.get();
    o->setCollisionShape(c->shape_.get());
    o->setUserPointer(c);
    o->setUserIndex(StandaloneCollider);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    // Without contact response a trigger still produces contacts, which collectContacts needs, but
    // pushes nothing.
    if (c->isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
    placeStandalone(c);
    const int group =
        c->isTrigger_ ? int(btBroadphaseProxy::SensorTrigger) : int(btBroadphaseProxy::StaticFilter);
    // Solid static colliders leave the static group out of their mask, so static geometry never
    // pairs with itself. Triggers accept all groups and are narrowed down by pairAllowed.
    const int mask = c->isTrigger_ ? int(btBroadphaseProxy::AllFilter)
                                   : int(btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    bt_->world.addCollisionObject(o, group, mask);
}

void PhysicsWorld::placeStandalone(Collider* c) {
    Transform* t = c->transform();
    const glm::quat rot = t->rotation();
    // The centre offset is scaled, then rotated, then added: position (5,0,0), centre (0,1,0),
    // scale 2 and no rotation give (5,2,0). It uses builtScale_ so that the offset matches the
    // shape as built.
    const glm::vec3 pos = t->position() + rot * (c->center_ * c->builtScale_);
    c->object_->setWorldTransform(toBt(pos, rot));
}

// Refills the compound from the colliders assigned to this body and puts the body back into the
// world. Those colliders must already have their shapes. The body leaves the world first, because
// its bounds, mass and collision group may all change here.
void PhysicsWorld::rebuildBody(Rigidbody* b) {
    if (b->inWorld_) bt_->world.removeRigidBody(b->body_.get());
    b->inWorld_ = false;
    while (b->compound_->getNumChildShapes() > 0)
        b->compound_->removeChildShapeByIndex(b->compound_->getNumChildShapes() - 1);
    b->parts_.clear();
    Transform* bt = b->transform();
    const glm::vec3 bodyPos = bt->position();
    const glm::quat inv = glm::inverse(bt->rotation());
    for (auto& [id, c] : colliders_) {
        if (c->body_ != b) continue;
        Transform* t = c->transform();
        const glm::quat rot = t->rotation();
        const glm::vec3 pos = t->position() + rot * (c->center_ * c->builtScale_);
        // The child pose is relative to the body: a body at (10,0,0) without rotation and a part
        // at (12,1,0) give an offset of (2,1,0). Scale is absent, as the shape already contains
        // it.
        b->compound_->addChildShape(toBt(inv * (pos - bodyPos), inv * rot), c->shape_.get());
        // Taking the index before the push keeps childIndex_, parts_ and the compound's child
        // order in step; colliderFrom and detach depend on that.
        c->childIndex_ = static_cast<int>(b->parts_.size());
        // The version covers the chain between the part and its body, so moving the body as a
        // whole does not count as a change to the part.
        c->seenVersion_ = chainVersion(t, bt);
        b->parts_.push_back(c);
    }
    b->compound_->recalculateLocalAabb();
    b->applyMassProps();
    const btTransform pose = toBt(bodyPos, bt->rotation());
    b->body_->setWorldTransform(pose);
    b->motion_->setWorldTransform(pose);
    b->body_->setInterpolationWorldTransform(pose);
    b->seenVersion_ = chainVersion(bt);
    const int group =
        b->kinematic_ ? int(btBroadphaseProxy::KinematicFilter) : int(btBroadphaseProxy::DefaultFilter);
    bt_->world.addRigidBody(b->body_.get(), group, btBroadphaseProxy::AllFilter);
    b->applyGravity(); // adding to the world resets gravity to the world's
    b->inWorld_ = true;
    b->partsDirty_ = false;
}

// Walks up from the collider's own object and returns the nearest body registered here. Bodies not
// registered with this world are passed over.
Rigidbody* PhysicsWorld::ownerOf(Collider* c) const {
    for (Transform* t = c->transform(); t; t = t->parent())
        for (Rigidbody* rb : t->gameObject()->getComponents<Rigidbody>())
            if (rb->physics_ == this) return rb;
    return nullptr;
}

// Colliders go first and bodies second, because attaching or detaching a part marks its body's
// parts dirty and rebuildBody needs the finished shapes. Afterwards every registered collider is
// placed and every body is in the world.
void PhysicsWorld::syncStructure() {
    if (!structureDirty_ || !bt_) return;
    structureDirty_ = false;
    for (auto& [id, c] : colliders_) {
        Rigidbody* owner = ownerOf(c);
        // A trigger under a body stays a standalone object and does not join the compound, so
        // body_ is null while attached_ still names the owner. Compare both: body_ decides the
        // placement, attached_ whose events and velocity count.
        Rigidbody* wantBody = c->isTrigger_ ? nullptr : owner;
        const bool placed = c->object_ || c->body_;
        if (c->dirty_ || !placed || wantBody != c->body_ || owner != c->attached_) {
            detach(c);
            c->attached_ = owner;
            c->body_ = wantBody;
            attach(c);
        }
    }
    for (Rigidbody* b : bodies_)
        if (b->partsDirty_ || !b->inWorld_) rebuildBody(b);
    // Cleared again because detach sets the flag during the loop above; left set, it would make
    // the next call repeat the pass for nothing.
    structureDirty_ = false;
}

// Uses version numbers to find transforms changed since they were last seen. Changes of place are
// applied directly; changes of scale, owner or a part's offset only mark the collider dirty, and
// the second syncStructure rebuilds it. The first call is needed so that parts and objects exist
// to be compared.
void PhysicsWorld::syncTransforms() {
    if (!bt_) return;
    syncStructure();
    for (Rigidbody* b : bodies_) {
        Transform* t = b->transform();
        for (Collider* c : b->parts_) {
            // a part moved relative to its body, or any scale changed: rebuild the shape
            if (chainVersion(c->transform(), t) != c->seenVersion_ ||
                c->transform()->lossyScale() != c->builtScale_) {
                c->dirty_ = true;
                structureDirty_ = true;
            }
        }
        const unsigned v = chainVersion(t);
        if (v == b->seenVersion_) continue;
        b->seenVersion_ = v;
        const btTransform pose = toBt(t->position(), t->rotation());
        b->motion_->setWorldTransform(pose);
        b->body_->setWorldTransform(pose);
        // A kinematic body keeps its old interpolation pose on purpose: Bullet divides the
        // distance between that and the new pose by the step time. Moving 0.1 in a step of 0.02
        // gives a speed of 5.
        if (!b->kinematic_) {
            // a teleport: the body keeps its velocity from the new place
            b->body_->setInterpolationWorldTransform(pose);
            b->body_->activate(true);
            bt_->world.updateSingleAabb(b->body_.get());
        }
    }
    // Covers static colliders and all triggers, including those carried by a moving body; parts of
    // a compound have no object_ and were handled above.
    for (auto& [id, c] : colliders_) {
        if (!c->object_) continue;
        const unsigned v = chainVersion(c->transform());
        if (v == c->seenVersion_) continue;
        c->seenVersion_ = v;
        // re-parented under a body, or scaled: placed anew
        if (c->transform()->lossyScale() != c->builtScale_ || ownerOf(c) != c->attached_) {
            c->dirty_ = true;
            structureDirty_ = true;
            continue;
        }
        placeStandalone(c);
        // Bounds are not refreshed automatically for inactive objects in this world, so without
        // this call the broadphase would go on looking for the collider at its old place.
        bt_->world.updateSingleAabb(c->object_.get());
    }
    syncStructure();
}

// ---------------------------------------------------------------- stepping

bool PhysicsWorld::pairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
    struct Side {
        Rigidbody* rb = nullptr;
        bool trigger = false;
        bool dynamic = false;
        int layer = 0;
    };
    auto side = [](const btCollisionObject* o, Side& s) {
        if (o->getUserIndex() == BodyObject) {
            // A body answers with the layer of its own object, not with those of its parts, and
            // one without parts is treated like an unknown object.
            s.rb = static_cast<Rigidbody*>(o->getUserPointer());
            if (s.rb->parts_.empty()) return false;
            s.dynamic = !s.rb->kinematic_;
            s.layer = s.rb->gameObject()->layer();
            return true;
        }
        if (o->getUserIndex() == StandaloneCollider) {
            auto* c = static_cast<Collider*>(o->getUserPointer());
            s.rb = c->attached_;
            s.trigger = c->isTrigger_;
            s.layer = c->gameObject()->layer();
            return true;
        }
        return false; // query probes and foreign objects
    };
    Side sa, sb;
    if (!side(a, sa) || !side(b, sb)) return true;
    // A trigger carried by a body must not react to that body's own solid parts.
    if (sa.rb && sa.rb == sb.rb) return false;
    if (layersIgnored(sa.layer, sb.layer)) return false;
    // Triggers need a body on at least one side, so two static ones never report each other. For
    // solid pairs one side must be dynamic: kinematic against static or kinematic yields no
    // contact.
    if (sa.trigger || sb.trigger) return sa.rb || sb.rb;
    return sa.dynamic || sb.dynamic;
}

// Advances Bullet by exactly one step of `dt`, since zero substeps selects its variable-step mode.
// A zero or negative `dt` does nothing. The order is fixed: sync, save velocities, step, write
// back, report contacts.
void PhysicsWorld::physicsStep(float dt) {
    if (!bt_ || dt <= 0) return;
    syncTransforms();
    for (Rigidbody* b : bodies_)
        b->preStepVelocity_ = toGlm(b->body_->getLinearVelocity());
    // kinematic bodies take their velocity from the distance they were moved
    bt_->world.stepSimulation(dt, 0, dt);
    ++steps_;
    for (Rigidbody* b : bodies_) {
        if (b->kinematic_) {
            // A kinematic body's velocity is worked out during the step, so it is read afterwards.
            // Its transform is not written back because it drives the simulation, not the reverse.
            b->preStepVelocity_ = toGlm(b->body_->getLinearVelocity());
            continue;
        }
        // Sleeping bodies have not moved, and skipping them keeps their transform versions
        // unchanged.
        if (!b->body_->isActive()) continue;
        const btTransform& pose = b->body_->getWorldTransform();
        Transform* t = b->transform();
        t->setPositionAndRotation(toGlm(pose.getOrigin()), glm::normalize(toGlm(pose.getRotation())));
        // Recording the version just produced stops the next syncTransforms from taking this write
        // for a teleport.
        b->seenVersion_ = chainVersion(t);
    }
    collectContacts();
}

// Groups Bullet's contact points by collider pair and finds the pairs that were not touching after
// the previous step.
void PhysicsWorld::collectContacts() {
    std::map<std::pair<std::uint64_t, std::uint64_t>, PairRecord>& now = now_;
    now.clear();
    btDispatcher* dispatcher = bt_->world.getDispatcher();
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        for (int j = 0; j < n; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // Bullet also keeps points for surfaces that are merely near: a gap of 0.02 is
            // skipped, while 0.005 or an overlap counts.
            if (pt.getDistance() > kContactOffset) continue;
            Collider* c0 = colliderFrom(m->getBody0(), pt.m_index0);
            Collider* c1 = colliderFrom(m->getBody1(), pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            glm::vec3 normal = toGlm(pt.m_normalWorldOnB); // from body 1 towards body 0
            // The lower id always comes first, so a pair has one key whichever way round Bullet
            // lists it. The normal is flipped along with the swap and so still points towards the
            // first collider.
            if (c1->id_ < c0->id_) {
                std::swap(c0, c1);
                normal = -normal;
            }
            auto& rec = now[{c0->id_, c1->id_}];
            if (!rec.a) {
                rec.a = c0;
                rec.b = c1;
            }
            rec.contacts.push_back({toGlm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f),
                                    normal, pt.getDistance()});
        }
    }
    std::vector<PairRecord> began;
    auto old = touching_.begin();
    // Both key lists are sorted, so one forward walk finds the new pairs. With (1,2) and (1,5)
    // touching before and (1,2) and (1,4) now, only (1,4) has begun. (1,5) is forgotten and would
    // count as new if it touched again.
    for (auto& [key, rec] : now) {
        while (old != touching_.end() && *old < key)
            ++old;
        if (old == touching_.end() || *old != key) began.push_back(rec);
    }
    touching_.clear();
    for (auto& [key, rec] : now)
        touching_.push_back(key);
    // Handlers run last, on copied records and with touching_ already updated, so what they change
    // cannot disturb the comparison.
    if (!began.empty()) dispatch(began);
}

namespace {

// The objects that hear about a collider's contacts: its own and its body's.
std::vector<Ref<Component>> receiversOf(Collider* c) {
    // The list is made in full before any handler runs and holds Refs, so a handler may destroy
    // components without breaking the caller's loop. Inactive objects and disabled components are
    // left out.
    std::vector<Ref<Component>> out;
    auto addAll = [&](GameObject* o) {
        if (!o || !o->activeInHierarchy()) return;
        for (auto& comp : o->components())
            if (!comp->isDestroyed() && comp->isEnabledFlag()) out.emplace_back(comp.get());
    };
    addAll(c->gameObject());
    Rigidbody* rb = c->attachedRigidbody();
    if (rb && rb->gameObject() != c->gameObject()) addAll(rb->gameObject());
    return out;
}

Collision collisionFor(Collider* other, const glm::vec3& relativeVelocity,
                       std::vector<ContactPoint> contacts) {
    Collision col;
    col.collider = other;
    Rigidbody* rb = other->attachedRigidbody();
    col.rigidbody = rb;
    col.gameObject = rb ? rb->gameObject() : other->gameObject();
    col.relativeVelocity = relativeVelocity;
    col.contacts = std::move(contacts);
    return col;
}

} // namespace

// Tells both sides of each new pair. Handlers may destroy anything, so the Refs are tested again
// before each side and each receiver.
void PhysicsWorld::dispatch(std::vector<PairRecord>& began) {
    for (auto& rec : began) {
        if (!rec.a || !rec.b) continue;
        Collider* a = rec.a.get();
        Collider* b = rec.b.get();
        if (a->isTrigger_ || b->isTrigger_) {
            for (auto& r : receiversOf(a))
                if (r && rec.b) Collider::deliverTrigger(r.get(), *rec.b);
            if (!rec.a || !rec.b) continue;
            for (auto& r : receiversOf(rec.b.get()))
                if (r && rec.a) Collider::deliverTrigger(r.get(), *rec.a);
            continue;
        }
        auto velocityOf = [](Collider* c) {
            Rigidbody* rb = c->attached_;
            return rb ? rb->preStepVelocity_ : glm::vec3(0.f);
        };
        // Velocities from before the solver ran are used, because by now the impact has changed
        // them. For a body moving at 10 towards a static wall, the body receives -10 and the wall
        // +10 along that axis.
        const glm::vec3 va = velocityOf(a), vb = velocityOf(b);
        std::vector<ContactPoint> flipped = rec.contacts;
        for (auto& p : flipped)
            p.normal = -p.normal;
        // Both messages are built before the first handler runs, so the second side gets the
        // velocities and contacts of the impact whatever the first side's handlers do.
        const Collision forA = collisionFor(b, vb - va, rec.contacts);
        const Collision forB = collisionFor(a, va - vb, std::move(flipped));
        for (auto& r : receiversOf(a))
            if (r) Collider::deliverCollision(r.get(), forA);
        if (!rec.b) continue; // the first side's handlers may have ended the second
        for (auto& r : receiversOf(rec.b.get()))
            if (r) Collider::deliverCollision(r.get(), forB);
    }
}

// ---------------------------------------------------------------- queries

void PhysicsWorld::prepareQuery() {
    // Queries see bodies where the last step left them (and moved transforms once the next step has taken
    // them in, or after `syncTransforms`); new and removed colliders count at once.
    if (structureDirty_) syncStructure();
}

std::optional<RaycastHit> PhysicsWorld::lineCast(const glm::vec3& from, const glm::vec3& to, LayerMask mask,
                                                 QueryTriggers triggers) {
    // A line without length has no direction and counts as a miss.
    if (!bt_ || from == to) return std::nullopt;
    prepareQuery();
    ClosestRay cb(toBt(from), toBt(to), mask, triggers);
    bt_->world.rayTest(toBt(from), toBt(to), cb);
    if (!cb.hasHit() || !cb.hit) return std::nullopt;
    RaycastHit hit;
    hit.collider = cb.hit;
    hit.point = toGlm(cb.m_hitPointWorld);
    hit.normal = glm::normalize(toGlm(cb.m_hitNormalWorld));
    hit.distance = glm::length(to - from) * cb.m_closestHitFraction;
    return hit;
}

namespace {
// A ray's far point, with an endless ray cut to a long but finite one.
glm::vec3 rayEnd(const glm::vec3& origin, const glm::vec3& direction, float maxDistance) {
    const float len = glm::length(direction);
    // Returning the origin signals that there is no usable ray, which callers treat as no hit. The
    // negated comparisons also catch NaN.
    if (!(len > 1e-9f) || !(maxDistance > 0)) return origin;
    const float reach = std::isfinite(maxDistance) ? maxDistance : 1e5f;
    // Dividing by the length makes the distance independent of the direction's size: from the
    // origin, direction (0,0,5) with a reach of 10 ends at (0,0,10).
    return origin + direction / len * reach;
}
} // namespace

std::optional<RaycastHit> PhysicsWorld::rayCast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, LayerMask mask, QueryTriggers triggers) {
    return lineCast(origin, rayEnd(origin, direction, maxDistance), mask, triggers);
}

std::vector<RaycastHit> PhysicsWorld::rayCastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, LayerMask mask, QueryTriggers triggers) {
    std::vector<RaycastHit> out;
    const glm::vec3 end = rayEnd(origin, direction, maxDistance);
    if (!bt_ || end == origin) return out;
    prepareQuery();
    AllRay cb(toBt(origin), toBt(end), mask, triggers);
    bt_->world.rayTest(toBt(origin), toBt(end), cb);
    // Equal fractions are ordered by id, so results do not depend on the order in which Bullet
    // visits objects.
    std::stable_sort(cb.hits.begin(), cb.hits.end(), [](const auto& x, const auto& y) {
        return x.fraction < y.fraction || (x.fraction == y.fraction && x.collider->id() < y.collider->id());
    });
    const float length = glm::length(end - origin);
    for (const auto& h : cb.hits) {
        RaycastHit hit;
        hit.collider = h.collider;
        hit.point = origin + (end - origin) * h.fraction;
        // A zero normal is passed on as it is, because normalising it would give NaN.
        hit.normal = glm::length(h.normal) > 0 ? glm::normalize(h.normal) : h.normal;
        hit.distance = length * h.fraction;
        out.push_back(hit);
    }
    return out;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const glm::vec3& center, float radius, LayerMask mask,
                                                   QueryTriggers triggers) {
    std::vector<Collider*> out;
    if (!bt_ || !(radius > 0)) return out;
    prepareQuery();
    btSphereShape sphere(radius);
    // The probe lives on the stack and is never added to the world, so the test leaves no trace in
    // the simulation.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    SphereContacts cb(&probe, mask, triggers);
    bt_->world.contactTest(&probe, cb);
    // The set yields ids in ascending order, and that becomes the order of the result.
    for (std::uint64_t id : cb.found) {
        auto it = colliders_.find(id);
        if (it != colliders_.end()) out.push_back(it->second);
    }
    return out;
}

std::vector<RaycastHit> PhysicsWorld::sphereCastAll(const glm::vec3& origin, float radius,
                                                    const glm::vec3& direction, float maxDistance,
                                                    LayerMask mask, QueryTriggers triggers) {
    std::vector<RaycastHit> out;
    const glm::vec3 end = rayEnd(origin, direction, maxDistance);
    if (!bt_ || end == origin || !(radius > 0)) return out;
    prepareQuery();
    btSphereShape sphere(radius);
    AllSweep cb(mask, triggers);
    bt_->world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), toBt(origin)),
                               btTransform(btQuaternion::getIdentity(), toBt(end)), cb);
    std::stable_sort(cb.hits.begin(), cb.hits.end(), [](const auto& x, const auto& y) {
        return x.fraction < y.fraction || (x.fraction == y.fraction && x.collider->id() < y.collider->id());
    });
    const float length = glm::length(end - origin);
    for (const auto& h : cb.hits) {
        RaycastHit hit;
        hit.collider = h.collider;
        // The point comes from Bullet because the fraction describes the sphere's centre, not the
        // surface. A sphere of radius 1 swept 10 towards a wall 5 away stops at a fraction of
        // about 0.4: distance 4, but a point at 5.
        hit.point = h.point;
        hit.normal = glm::length(h.normal) > 0 ? glm::normalize(h.normal) : h.normal;
        hit.distance = length * h.fraction;
        out.push_back(hit);
    }
    return out;
}

} // namespace engine
