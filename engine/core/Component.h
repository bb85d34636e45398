#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/Message.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;

/// Something attached to one game object. Lifecycle hooks are called by the world.
class Component : public Object {
public:
    ~Component() override;

    /// The object this component is attached to.
    GameObject* gameObject() const { return owner_; }
    /// The object's transform.
    Transform* transform() const;
    /// The object's name.
    const std::string& name() const;
    /// The object's tag.
    const std::string& tag() const;
    /// Whether the object's tag equals `t`.
    bool compareTag(std::string_view t) const;
    /// First component of type T on the same object.
    template <class T> T* getComponent() const;
    /// Whether lifecycle hooks treat this component as enabled (always true but for behaviours).
    virtual bool isEnabledFlag() const { return true; }

    // --- delayed calls by name (scaled time; they keep running while disabled, end with the component)
    /// Calls `fn` once after `delay` seconds.
    void invoke(std::string name, double delay, std::function<void()> fn);
    /// Calls `fn` after `delay` seconds and then every `rate` seconds.
    void invokeRepeating(std::string name, double delay, double rate, std::function<void()> fn);
    /// Cancels every pending call of that name.
    void cancelInvoke(std::string_view name);
    /// Cancels every pending call of this component.
    void cancelInvoke();
    /// Whether a call of that name is pending.
    bool isInvoking(std::string_view name) const;
    /// Whether any call is pending.
    bool isInvoking() const;

    // --- routines
    /// Starts a routine owned by this component; the part before its first wait runs now.
    RoutineHandle startRoutine(Routine routine);
    /// Stops one routine of this component.
    void stopRoutine(const RoutineHandle& handle);
    /// Stops every routine of this component.
    void stopAllRoutines();

    // --- by-name messages
    /// Declares a handler without a parameter; it accepts any value.
    void answer(std::string name, std::function<void()> fn);
    /// Declares a handler with an integer parameter (floating values convert towards zero).
    void answerInt(std::string name, std::function<void(int)> fn);
    /// Declares a handler with a floating-point parameter (integers convert).
    void answerFloat(std::string name, std::function<void(float)> fn);
    /// Declares a handler with a boolean parameter.
    void answerBool(std::string name, std::function<void(bool)> fn);
    /// Declares a handler with a text parameter.
    void answerText(std::string name, std::function<void(const std::string&)> fn);
    /// The declared handlers.
    const std::vector<MessageHandler>& messageHandlers() const { return handlers_; }
    /// Calls this component's handlers of `name`; answers how many were called.
    int receiveMessage(std::string_view name, const MessageValue& value);
    /// Sends a by-name message to this component's object.
    void sendMessage(std::string_view name, MessageValue value = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);

    /// Whether the component has been destroyed (or is being destroyed).
    bool isDestroyed() const { return destroyed_; }
    /// Whether `awake` has run.
    bool isAwake() const { return awoken_; }

protected:
    Component() = default;

    /// Once, when the object first becomes active in the hierarchy ("at creation").
    virtual void awake() {}
    /// After awake and at every later enabling or activation.
    virtual void onEnable() {}
    /// Once, before the first update, only while enabled ("the first frame").
    virtual void start() {}
    /// At every disabling, deactivation and before destruction.
    virtual void onDisable() {}
    /// When the component is destroyed (only if it was awake).
    virtual void onDestroy() {}
    /// When the application quits.
    virtual void onApplicationQuit() {}
    /// When a contact with another collider begins (one report per physics step).
    virtual void onCollisionEnter(const Collision&) {}
    /// When another collider enters a trigger of this object.
    virtual void onTriggerEnter(Collider&) {}
    /// During the animator's inverse-kinematics pass.
    virtual void onAnimatorIK(int /*layer*/) {}

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool pendingDestroy_ = false;
    bool deferred_ = false;    // built inside a batch that has not ended yet
    bool startQueued_ = false; // waiting for its start
    unsigned index_ = 0;       // position among the object's components
    std::vector<MessageHandler> handlers_;
};

/// A component with an `enabled` flag and per-frame hooks.
/// A subclass that does not override a per-frame hook costs nothing for it per frame.
/// Overrides must not call the empty base versions of `update`, `fixedUpdate` or `lateUpdate`.
class Behaviour : public Component {
public:
    /// Whether the behaviour is enabled.
    bool enabled() const { return enabled_; }
    /// Enables or disables it (onEnable / onDisable when the object is active).
    void setEnabled(bool on);
    /// Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool isEnabledFlag() const override { return enabled_; }

protected:
    /// Every frame.
    virtual void update() { skipped_ |= kUpdate; }
    /// Every fixed step.
    virtual void fixedUpdate() { skipped_ |= kFixed; }
    /// Every frame after all updates.
    virtual void lateUpdate() { skipped_ |= kLate; }

private:
    friend class World;
    friend class HookLists;
    static constexpr unsigned kUpdate = 1, kFixed = 2, kLate = 4;
    bool enabled_ = true;
    unsigned skipped_ = 0;            // hooks found not overridden
    int hookIndex_[3] = {-1, -1, -1}; // position in the world's hook lists
};

} // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class T> T* Component::getComponent() const {
    return owner_ ? owner_->template getComponent<T>() : nullptr;
}
} // namespace engine
