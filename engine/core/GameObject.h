#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Message.h"
#include "engine/core/Object.h"

namespace engine {

class Component;
class Transform;
class World;

/// Flags that hide an object from listings and saving.
enum HideFlags : unsigned {
    HideNone = 0,
    HideInHierarchy = 1,
    HideInInspector = 2,
    DontSaveInEditor = 4,
    NotEditable = 8,
    DontSaveInBuild = 16,
    DontUnloadUnusedAsset = 32,
    DontSave = DontSaveInEditor | DontSaveInBuild | DontUnloadUnusedAsset,
    HideAndDontSave = HideInHierarchy | DontSave | NotEditable,
};

/// An object of a scene: name, tag, layer, active flag, a transform and components.
class GameObject : public Object {
public:
    ~GameObject() override;

    /// Creates an empty active object in the scene being built, or the active scene.
    static GameObject* create(std::string name = "GameObject");

    /// The object's name.
    const std::string& name() const { return name_; }
    /// Renames the object.
    void setName(std::string n) { name_ = std::move(n); }
    /// The tag ("Untagged" by default).
    const std::string& tag() const { return tag_; }
    /// Sets the tag.
    void setTag(std::string t) { tag_ = std::move(t); }
    /// Whether the tag equals `t`.
    bool compareTag(std::string_view t) const { return tag_ == t; }
    /// Collision / rendering layer, 0..31.
    int layer() const { return layer_; }
    /// Sets the layer.
    void setLayer(int l) { layer_ = l; }
    /// Hide flags (see `HideFlags`).
    unsigned hideFlags() const { return hideFlags_; }
    /// Sets the hide flags.
    void setHideFlags(unsigned f) { hideFlags_ = f; }

    /// The object's own active flag.
    bool activeSelf() const { return activeSelf_; }
    /// Whether the object and all its ancestors are active.
    bool activeInHierarchy() const;
    /// Activates or deactivates the object (and so its children).
    void setActive(bool on);

    /// The object's transform.
    Transform* transform() const { return transform_; }
    /// Whether the object has been destroyed or is to be at the end of this frame.
    bool destroyRequested() const { return pendingDestroy_ || destroyed_; }
    /// Handle of the scene the object belongs to.
    int sceneHandle() const { return sceneHandle_; }

    /// Adds a component of type T, constructed from `args`.
    template <class T, class... Args> T* addComponent(Args&&... args);
    /// First component of type T, or null.
    template <class T> T* getComponent() const;
    /// Every component of type T on this object.
    template <class T> std::vector<T*> getComponents() const;
    /// First T on this object or below, in hierarchy order.
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    /// Every T on this object and below, in hierarchy order.
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    /// First T on this object or above.
    template <class T> T* getComponentInParent() const;
    /// All components, the transform first.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Calls the handlers of `name` on every component of this (active) object, synchronously.
    void sendMessage(std::string_view name, MessageValue value = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);
    /// Calls the handlers of `name` on this object and every active descendant.
    void broadcastMessage(std::string_view name, MessageValue value = {},
                          SendMessageOptions options = SendMessageOptions::RequireReceiver);

    /// First active object with this name (or slash-separated path from a root), or null.
    static GameObject* find(std::string_view nameOrPath);
    /// First active object with this tag, or null.
    static GameObject* findWithTag(std::string_view tag);
    /// Every active object with this tag, in hierarchy order.
    static std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag);

    /// Visits this object and its descendants depth first; the visitor answers false to skip children.
    template <class F> void visit(F&& f, bool includeInactive = true) const;

    /// The parent object, or null for a root.
    GameObject* parentObject() const;
    /// The child objects in sibling order.
    std::vector<GameObject*> childObjects() const;

private:
    friend class World;
    friend class Transform;
    friend class Component;
    GameObject() = default;
    void attach(std::unique_ptr<Component> c);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    unsigned hideFlags_ = HideNone;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    bool pendingDestroy_ = false;
    int sceneHandle_ = 0;
    std::size_t storeIndex_ = 0; // slot in the world's object store
    std::size_t orderIndex_ = 0; // hierarchy position, refreshed by the world
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

} // namespace engine

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

template <class T, class... Args> T* GameObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    attach(std::move(c));
    return raw;
}

template <class T> T* GameObject::getComponent() const {
    for (auto& c : components_)
        if (!c->destroyed_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (!c->destroyed_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class F> void GameObject::visit(F&& f, bool includeInactive) const {
    if (!includeInactive && !activeSelf_) return;
    if (!f(const_cast<GameObject*>(this))) return;
    // a copy: the visitor may change the hierarchy
    for (GameObject* child : childObjects())
        child->visit(f, includeInactive);
}

template <class T> T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    T* found = nullptr;
    visit(
        [&](GameObject* o) {
            if (found) return false;
            found = o->getComponent<T>();
            return found == nullptr;
        },
        includeInactive);
    return found;
}

template <class T> std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    visit(
        [&](GameObject* o) {
            for (T* t : o->getComponents<T>())
                out.push_back(t);
            return true;
        },
        includeInactive);
    return out;
}

template <class T> T* GameObject::getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parentObject())
        if (T* c = o->getComponent<T>()) return c;
    return nullptr;
}

} // namespace engine
