#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

/// Which frame a translation or rotation is expressed in.
enum class Space { World, Self };

/// Position, rotation and scale of an object, relative to its parent, and the object hierarchy.
/// Axes: +X right, +Y up, +Z forward.
class Transform : public Component {
public:
    /// Position relative to the parent.
    const glm::vec3& localPosition() const { return localPosition_; }
    /// Sets the position relative to the parent.
    void setLocalPosition(const glm::vec3& p);
    /// Rotation relative to the parent.
    const glm::quat& localRotation() const { return localRotation_; }
    /// Sets the rotation relative to the parent.
    void setLocalRotation(const glm::quat& q);
    /// Scale relative to the parent.
    const glm::vec3& localScale() const { return localScale_; }
    /// Sets the scale relative to the parent.
    void setLocalScale(const glm::vec3& s);
    /// Euler angles (degrees) of the local rotation.
    glm::vec3 localEulerAngles() const;
    /// Sets the local rotation from Euler angles in degrees.
    void setLocalEulerAngles(const glm::vec3& degrees);

    /// Position in the world.
    glm::vec3 position() const;
    /// Moves the object to a world position.
    void setPosition(const glm::vec3& p);
    /// Rotation in the world.
    glm::quat rotation() const;
    /// Sets the world rotation.
    void setRotation(const glm::quat& q);
    /// Euler angles (degrees) of the world rotation.
    glm::vec3 eulerAngles() const;
    /// Sets the world rotation from Euler angles in degrees.
    void setEulerAngles(const glm::vec3& degrees);
    /// Approximate world scale (product of the scales up the hierarchy).
    glm::vec3 lossyScale() const;
    /// Sets position and rotation in the world at once.
    void setPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    /// World direction of the object's +Z.
    glm::vec3 forward() const;
    /// World direction of the object's +X.
    glm::vec3 right() const;
    /// World direction of the object's +Y.
    glm::vec3 up() const;
    /// Turns the object so that +Z points along `dir` in the world.
    void setForward(const glm::vec3& dir);
    /// Turns the object so that +Z points at a world point.
    void lookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
    /// Moves by `delta` in world or local axes.
    void translate(const glm::vec3& delta, Space space = Space::Self);
    /// Rotates by Euler angles in degrees about local or world axes.
    void rotate(const glm::vec3& degrees, Space space = Space::Self);
    /// Rotates about a world axis through a world point.
    void rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);

    /// Matrix from local to world space.
    const glm::mat4& localToWorldMatrix() const;
    /// Matrix from world to local space.
    const glm::mat4& worldToLocalMatrix() const;
    /// A local point in world space.
    glm::vec3 transformPoint(const glm::vec3& p) const;
    /// A world point in local space.
    glm::vec3 inverseTransformPoint(const glm::vec3& p) const;
    /// A local direction in world space (rotation only).
    glm::vec3 transformDirection(const glm::vec3& d) const;
    /// A world direction in local space (rotation only).
    glm::vec3 inverseTransformDirection(const glm::vec3& d) const;

    /// The parent, or null for a root.
    Transform* parent() const { return parent_; }
    /// Re-parents; by default the world position, rotation and scale are kept.
    void setParent(Transform* parent, bool worldPositionStays = true);
    /// The topmost ancestor (itself for a root).
    Transform* root();
    /// Number of children.
    int childCount() const { return static_cast<int>(children_.size()); }
    /// Child at sibling position `i`, or null.
    Transform* getChild(int i) const;
    /// The children in sibling order.
    const std::vector<Transform*>& children() const { return children_; }
    /// Position among the siblings (or among the scene's roots).
    int siblingIndex() const;
    /// Moves to another sibling position.
    void setSiblingIndex(int index);
    /// Moves to the first sibling position.
    void setAsFirstSibling() { setSiblingIndex(0); }
    /// Moves to the last sibling position.
    void setAsLastSibling();
    /// Descendant by name or slash-separated path ("a/b"), active or not; null if none.
    Transform* find(std::string_view path) const;
    /// Whether this transform is `other` or below it.
    bool isChildOf(const Transform* other) const;
    /// Bumped on every change of position, rotation, scale or parent of this transform.
    unsigned version() const { return version_; }

private:
    friend class GameObject;
    friend class World;
    void touch();
    // Marks the world placement of this transform and of everything below it as out of date. A
    // transform whose placement is out of date has only out-of-date descendants, so the walk stops there.
    void invalidate();
    // Brings the cached world placement up to date (the parent's first).
    void refresh() const;
    glm::vec3 localPosition_{0.f};
    glm::quat localRotation_{1.f, 0.f, 0.f, 0.f};
    glm::vec3 localScale_{1.f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    unsigned version_ = 0;
    // World placement, computed on the first read after a change here or above. Kept apart, and only
    // for transforms whose world placement is asked for, so that the many roots stay small.
    struct WorldCache {
        glm::mat4 world{1.f};
        glm::mat4 inverse{1.f};
        glm::quat rotation{1.f, 0.f, 0.f, 0.f};
        glm::vec3 scale{1.f};
        bool inverseStale = true;
    };
    mutable std::unique_ptr<WorldCache> cache_;
    mutable bool stale_ = true;
};

} // namespace engine
