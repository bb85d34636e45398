#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

namespace engine {

class GameObject;
class Transform;

/// A template of an object tree: a named factory that builds a fresh copy on each call.
class Prefab {
public:
    /// The builder creates the tree (with `GameObject::create`) and answers its root.
    using Builder = std::function<GameObject*()>;
    Prefab() = default;
    /// A named template.
    Prefab(std::string name, Builder build) : name_(std::move(name)), build_(std::move(build)) {}
    /// The template's name (the root of every copy gets it unless the builder names it).
    const std::string& name() const { return name_; }
    /// Whether it holds a builder.
    bool valid() const { return static_cast<bool>(build_); }
    /// Builds one copy; callers use `instantiate` so that awake runs.
    GameObject* build() const { return build_ ? build_() : nullptr; }

private:
    std::string name_;
    Builder build_;
};

/// Builds a copy of the template at a world position and rotation under an optional parent;
/// the copy's awake and onEnable have run when this returns.
GameObject* instantiate(const Prefab& prefab, const glm::vec3& position = glm::vec3(0.f),
                        const glm::quat& rotation = glm::quat(1.f, 0.f, 0.f, 0.f),
                        Transform* parent = nullptr);
/// Builds a copy under a parent, keeping the template's local placement.
GameObject* instantiate(const Prefab& prefab, Transform* parent);

} // namespace engine
