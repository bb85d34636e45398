#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"

class btCollisionShape;
class btCollisionObject;

namespace engine {

class PhysicsWorld;
class Rigidbody;

/// A shape that takes part in physics: solid, or a trigger that reports what enters it.
/// A collider on an object with a `Rigidbody` (or below one) moves with that body; any other collider is
/// static and follows its object's transform when the object is moved.
class Collider : public Behaviour {
public:
    ~Collider() override;

    /// Whether this collider only reports entries instead of blocking.
    bool isTrigger() const { return isTrigger_; }
    /// Makes the collider a trigger or a solid.
    void setIsTrigger(bool on);
    /// Offset of the shape from the object's origin, in the object's axes (scaled with it).
    const glm::vec3& center() const { return center_; }
    /// Sets the shape's offset.
    void setCenter(const glm::vec3& c);
    /// Whether the navigation mesh is built over this collider (static colliders only).
    bool navigationStatic() const { return navigationStatic_; }
    /// Marks the collider as ground or obstacle for the navigation mesh.
    void setNavigationStatic(bool on);
    /// The body this collider belongs to, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    /// The collider's world-space bounding box.
    Bounds bounds() const;
    /// Creation number, unique within a run; orders contacts and query results.
    std::uint64_t id() const { return id_; }
    /// Appends the collider's surface as world-space triangles (for the navigation mesh).
    virtual void appendTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const;
    /// For a solid that stands upright: its outline seen from above and its height range (for the
    /// navigation mesh, which keeps the inside of solids unwalkable). False for other shapes.
    virtual bool solidFootprint(std::vector<glm::vec3>& outline, float& minY, float& maxY) const;

protected:
    Collider();
    void onEnable() override;
    void onDisable() override;
    /// Builds the shape for the given world scale, centred on the shape's own origin.
    virtual std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const = 0;
    /// Tells the simulation that the shape's dimensions changed.
    void shapeChanged();
    /// Appends the 12 outward-facing triangles of a box given by its 8 corners (bit 0: +x, bit 1: +y, bit 2:
    /// +z).
    static void appendBox(const glm::vec3 (&corners)[8], std::vector<glm::vec3>& vertices,
                          std::vector<int>& indices);
    /// Whether the shape is being built as part of a moving body.
    bool partOfBody() const { return body_ != nullptr; }

private:
    friend class PhysicsWorld;
    /// Calls a component's contact hook (hooks are protected; the simulation reaches them from here).
    static void deliverCollision(Component* receiver, const Collision& collision);
    /// Calls a component's trigger hook.
    static void deliverTrigger(Component* receiver, Collider& other);
    bool isTrigger_ = false;
    bool navigationStatic_ = false;
    glm::vec3 center_{0.f};
    std::uint64_t id_ = 0;
    // simulation state, managed by PhysicsWorld
    PhysicsWorld* physics_ = nullptr;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_; // when standalone (static or trigger)
    Rigidbody* body_ = nullptr;                 // body whose compound holds the shape
    Rigidbody* attached_ = nullptr;             // body this collider moves with
    glm::vec3 builtScale_{1.f};
    unsigned seenVersion_ = 0;
    bool dirty_ = true;
    int childIndex_ = -1;
};

} // namespace engine
