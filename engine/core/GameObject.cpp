/*
 * Works out whether an object is active, takes ownership of its components, delivers messages by
 * name and looks objects up. Activity in the hierarchy is not stored but found by walking up the
 * parents. Both message functions add up what receiveMessage reports and log an error if a
 * required receiver is missing. The lookups walk the world's objects with a visitor that returns
 * false to keep out of a subtree.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

GameObject::~GameObject() = default;

GameObject* GameObject::create(std::string name) {
    return World::get().createObject(std::move(name));
}

GameObject* GameObject::parentObject() const {
    Transform* p = transform_->parent();
    return p ? p->gameObject() : nullptr;
}

std::vector<GameObject*> GameObject::childObjects() const {
    std::vector<GameObject*> out;
    out.reserve(transform_->children().size());
    for (Transform* t : transform_->children())
        out.push_back(t->gameObject());
    return out;
}

bool GameObject::activeInHierarchy() const {
    if (destroyed_) return false;
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->gameObject()->activeSelf_) return false;
    return true;
}

void GameObject::setActive(bool on) {
    if (activeSelf_ == on || destroyed_) return;
    // Must be read before the flag changes, as the world is told the earlier state. Under an
    // inactive parent it is false, and stays false whatever the flag becomes.
    bool was = activeInHierarchy();
    activeSelf_ = on;
    World::get().onActiveChanged(this, was);
}

void GameObject::attach(std::unique_ptr<Component> c) {
    c->owner_ = this;
    // The index is the slot the component is about to take, so it must be read before the push:
    // the third component gets 2.
    c->index_ = static_cast<unsigned>(components_.size());
    Component* raw = c.get();
    components_.push_back(std::move(c));
    World::get().onComponentAttached(raw);
}

void GameObject::sendMessage(std::string_view name, MessageValue value, SendMessageOptions options) {
    int called = 0;
    if (activeInHierarchy()) {
        Ref<GameObject> self(this);
        for (std::size_t i = 0; i < components_.size() && self; ++i) {
            // This pointer survives a handler adding components, since a growing vector moves only
            // the unique_ptrs. A component added that way is reached later in the same send.
            Component* c = components_[i].get();
            if (c->destroyed_) continue;
            called += c->receiveMessage(name, value);
        }
    }
    // An inactive object calls nobody, so it reports a missing receiver too.
    if (called == 0 && options == SendMessageOptions::RequireReceiver)
        Log::error("SendMessage " + std::string(name) + " has no receiver!");
}

void GameObject::broadcastMessage(std::string_view name, MessageValue value, SendMessageOptions options) {
    int called = 0;
    // Targets are gathered before any handler runs, so handlers can change the hierarchy without
    // disturbing the walk.
    std::vector<Ref<GameObject>> targets;
    visit(
        [&](GameObject* o) {
            targets.emplace_back(o);
            return true;
        },
        false);
    for (auto& t : targets) {
        // Checked again at delivery because an earlier handler may have deactivated or destroyed
        // this target.
        if (!t || !t->activeInHierarchy()) continue;
        for (std::size_t i = 0; i < t->components_.size() && t; ++i) {
            Component* c = t->components_[i].get();
            if (!c->destroyed_) called += c->receiveMessage(name, value);
        }
    }
    if (called == 0 && options == SendMessageOptions::RequireReceiver)
        Log::error("BroadcastMessage " + std::string(name) + " has no receiver!");
}

GameObject* GameObject::find(std::string_view nameOrPath) {
    if (nameOrPath.empty()) return nullptr;
    if (nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
    auto slash = nameOrPath.find('/');
    GameObject* found = nullptr;
    if (slash == std::string_view::npos) {
        World::get().forEachObject(
            [&](GameObject* o) {
                if (found || !o->activeSelf()) return false;
                // An object awaiting destruction is passed over, but its children are still
                // searched.
                if (!o->pendingDestroy_ && o->name() == nameOrPath) found = o;
                return found == nullptr;
            },
            false);
        return found;
    }
    // For "/A/B/C" the leading slash is already gone, leaving root "A" and the rest "B/C".
    std::string_view rootName = nameOrPath.substr(0, slash);
    std::string_view rest = nameOrPath.substr(slash + 1);
    World::get().forEachObject(
        [&](GameObject* o) {
            if (found) return false;
            if (o->transform()->parent() == nullptr && o->activeSelf() && o->name() == rootName) {
                Transform* t = o->transform()->find(rest);
                // If the path fails under this root, found stays null and another root of the same
                // name gets its turn.
                if (t && t->gameObject()->activeInHierarchy()) found = t->gameObject();
            }
            return false; // roots only
        },
        false);
    return found;
}

GameObject* GameObject::findWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    World::get().forEachObject(
        [&](GameObject* o) {
            if (found || !o->activeSelf()) return false;
            if (!o->pendingDestroy_ && o->tag() == tag) found = o;
            return found == nullptr;
        },
        false);
    return found;
}

std::vector<GameObject*> GameObject::findGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    World::get().forEachObject(
        [&](GameObject* o) {
            // Nothing below an inactive object can be active, so its whole subtree is skipped.
            if (!o->activeSelf()) return false;
            if (!o->pendingDestroy_ && o->tag() == tag) out.push_back(o);
            return true;
        },
        false);
    return out;
}

} // namespace engine
