/*
 * Keeps each object's placement relative to its parent and derives the world placement only when
 * it is read. Setters store local values and call touch, which marks this transform and its
 * descendants stale; readers call refresh, which recomputes from the topmost stale ancestor down.
 * World setters convert into the parent's space and end in the local setters. The rule behind it
 * all is that a stale transform has only stale descendants, so setParent must also invalidate.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/MathUtil.h"
#include "engine/core/World.h"

namespace engine {

void Transform::touch() {
    ++version_;
    // If this transform is already stale, so is everything below it, and the walk can be skipped.
    // Only this transform's version rises; descendants keep theirs although their world placement
    // changes.
    if (!stale_) invalidate();
}

void Transform::invalidate() {
    stale_ = true;
    if (cache_) cache_->inverseStale = true;
    for (Transform* c : children_)
        if (!c->stale_) c->invalidate();
}

void Transform::refresh() const {
    if (!stale_) return;
    if (!cache_) cache_ = std::make_unique<WorldCache>();
    WorldCache& c = *cache_;
    // Applies scale first, then rotation, then translation: with scale 2, no rotation and position
    // (5, 0, 0), the local point (1, 0, 0) lands at (7, 0, 0).
    glm::mat4 local = glm::translate(glm::mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.f), localScale_);
    if (parent_) {
        // Guarantees that the parent's cache exists for the next line, since stale_ starts true
        // and is cleared only here, after the cache has been made.
        parent_->refresh();
        const WorldCache& p = *parent_->cache_;
        c.world = p.world * local;
        c.rotation = p.rotation * localRotation_;
        // Multiplied axis by axis without regard to rotation, so skew from a rotated child under
        // an unevenly scaled parent is not represented.
        c.scale = p.scale * localScale_;
    } else {
        c.world = local;
        c.rotation = localRotation_;
        c.scale = localScale_;
    }
    c.inverseStale = true;
    stale_ = false;
}

void Transform::setLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    touch();
}

void Transform::setLocalRotation(const glm::quat& q) {
    // Keeps the quaternion at unit length, so rounding errors from repeated rotations do not build
    // up.
    localRotation_ = glm::normalize(q);
    touch();
}

void Transform::setLocalScale(const glm::vec3& s) {
    localScale_ = s;
    touch();
}

glm::vec3 Transform::localEulerAngles() const {
    return quatToEuler(localRotation_);
}

void Transform::setLocalEulerAngles(const glm::vec3& d) {
    setLocalRotation(eulerToQuat(d));
}

const glm::mat4& Transform::localToWorldMatrix() const {
    refresh();
    return cache_->world;
}

const glm::mat4& Transform::worldToLocalMatrix() const {
    refresh();
    WorldCache& c = *cache_;
    // The inverse is computed on first demand and reused until the placement is refreshed again.
    // The returned reference points into the cache, so copy the matrix to keep its value across a
    // move.
    if (c.inverseStale) {
        c.inverse = glm::inverse(c.world);
        c.inverseStale = false;
    }
    return c.inverse;
}

glm::vec3 Transform::position() const {
    // For a root, local and world position are the same, so no cache is needed.
    if (!parent_) return localPosition_;
    refresh();
    return glm::vec3(cache_->world[3]);
}

void Transform::setPosition(const glm::vec3& p) {
    // Under an unrotated, unscaled parent at (10, 0, 0), the world point (12, 0, 0) is stored as
    // (2, 0, 0).
    setLocalPosition(parent_ ? glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(p, 1.f)) : p);
}

glm::quat Transform::rotation() const {
    if (!parent_) return localRotation_;
    refresh();
    return cache_->rotation;
}

void Transform::setRotation(const glm::quat& q) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

glm::vec3 Transform::eulerAngles() const {
    return quatToEuler(rotation());
}

void Transform::setEulerAngles(const glm::vec3& d) {
    setRotation(eulerToQuat(d));
}

glm::vec3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    refresh();
    return cache_->scale;
}

void Transform::setPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    setPosition(p);
    setRotation(q);
}

glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}

void Transform::setForward(const glm::vec3& dir) {
    setRotation(lookRotation(dir));
}

void Transform::lookAt(const glm::vec3& p, const glm::vec3& worldUp) {
    setRotation(lookRotation(p - position(), worldUp));
}

void Transform::translate(const glm::vec3& d, Space space) {
    // A Self offset is turned by the rotation but not scaled: after a 90 degree turn about +Y, (0,
    // 0, 1) moves the object one world unit along +X.
    setPosition(position() + (space == Space::Self ? rotation() * d : d));
}

void Transform::rotate(const glm::vec3& degrees, Space space) {
    glm::quat r = eulerToQuat(degrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        setLocalRotation(localRotation_ * r);
    else
        setRotation(r * rotation());
}

void Transform::rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    // The axis may have any length except zero, as it is normalized here.
    glm::quat r = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // Swings the offset from the pivot: 90 degrees about +Y around the origin takes (0, 0, 2) to
    // (2, 0, 0). The next line applies the same turn to the orientation.
    setPosition(point + r * (position() - point));
    setRotation(r * rotation());
}

glm::vec3 Transform::transformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.f));
}

glm::vec3 Transform::transformDirection(const glm::vec3& d) const {
    return rotation() * d;
}

glm::vec3 Transform::inverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(rotation()) * d;
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->isChildOf(this)) return; // would make a cycle
    GameObject* go = gameObject();
    World& world = World::get();
    // The active state and world placement depend on the ancestors, so they must be read before
    // parent_ changes.
    bool wasActive = go->activeInHierarchy();
    glm::vec3 wp = position();
    glm::quat wr = rotation();
    glm::vec3 ws = lossyScale();

    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    } else {
        world.removeRoot(go);
    }
    parent_ = newParent;
    if (parent_) {
        parent_->children_.push_back(this);
        // The whole subtree takes over the new parent's scene, so that no descendant keeps the
        // handle of the old one.
        int handle = parent_->gameObject()->sceneHandle();
        go->visit(
            [handle](GameObject* o) {
                o->sceneHandle_ = handle;
                return true;
            },
            true);
    } else {
        world.addRoot(go);
    }
    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        // Divides out the new parent's scale: a world scale of 6 under a parent scale of 2 becomes
        // 3. An axis where the parent's scale is 0 cannot be divided and takes the old world
        // value.
        glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.f);
        setLocalScale(glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                                ps.z != 0 ? ws.z / ps.z : ws.z));
    }
    // Needed even if the local values were left alone, because a new parent alone changes the
    // world placement.
    touch();
    world.hierarchyChanged();
    if (wasActive != go->activeInHierarchy()) world.onActiveChanged(go, wasActive);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

Transform* Transform::getChild(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(i)];
}

int Transform::siblingIndex() const {
    if (!parent_) return World::get().rootIndex(gameObject());
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) {
        World::get().setRootIndex(gameObject(), index);
        return;
    }
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // The index counts positions with this transform taken out: moving A to 2 in A, B, C leaves B,
    // C and gives B, C, A. Values out of range go to the nearest end.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
    World::get().hierarchyChanged();
}

void Transform::setAsLastSibling() {
    // Far above a real child count, so the clamp in setSiblingIndex puts a child at the end.
    setSiblingIndex(1 << 30);
}

Transform* Transform::find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        // The first live child with a matching name is taken and later ones of that name are not
        // tried, even if the rest of the path then fails.
        for (Transform* c : cur->children_)
            if (!c->gameObject()->pendingDestroy_ && c->gameObject()->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        // Without this stop, npos + 1 would wrap to 0 and the last part would be searched for
        // again one level down.
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    // An empty path never leaves this transform, and gives null.
    return cur == this ? nullptr : const_cast<Transform*>(cur);
}

bool Transform::isChildOf(const Transform* other) const {
    // Starts at this transform, so it counts as its own child; setParent relies on that to refuse
    // parenting to itself. A null argument gives false.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

} // namespace engine
