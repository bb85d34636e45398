#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <typeindex>
#include <typeinfo>

#include "engine/core/ClassWide.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

/// Base of a manager that registers itself when it is enabled and is reached as `T::Instance()`.
///
/// The accessor never searches the scene and never creates anything: the manager must be placed in a
/// loaded scene and enabled before its first use. A second manager of the same exact type destroys its
/// own object when it is enabled. After the application-quit notice the accessor answers none for good.
/// Every class-wide value is kept per `T`.
template <class T> class Singleton : public engine::Behaviour {
public:
    /// The registered `T`, or none (before registration, once destroyed, after the quit notice).
    static T* Instance() {
        if (state().quitting) {
            return nullptr;
        }
        std::lock_guard guard(Lock());
        auto& instances = state().instances;
        if (!instances) {
            instances = std::make_unique<InstanceMap>();
        }
        auto it = instances->find(std::type_index(typeid(T)));
        if (it == instances->end()) {
            return nullptr;
        }
        return dynamic_cast<T*>(it->second.get());
    }

protected:
    /// Whether the quit notice has been received.
    static bool Quitting() { return state().quitting; }

    /// Runs when the application quits, after `Quitting` is set.
    virtual void OnApplicationQuitCallback() = 0;
    /// Runs when this manager has been registered on enabling (not for a duplicate).
    virtual void OnEnableCallback() = 0;

    void onEnable() final {
        if (state().quitting) {
            return;
        }
        {
            std::lock_guard guard(Lock());
            auto& instances = state().instances;
            if (!instances) {
                instances = std::make_unique<InstanceMap>();
            }
            const std::type_index key(typeid(*this));
            auto it = instances->find(key);
            // An entry whose manager has been destroyed counts as no entry, so a manager placed again
            // (a fresh scene after the first one was destroyed) can register. The registered manager
            // itself being enabled again is not a duplicate.
            const bool registered = it != instances->end() && it->second;
            if (registered && it->second.get() != this) {
                engine::destroy(gameObject());
                return;
            }
            if (!registered) {
                (*instances)[key] = engine::Ref<engine::Component>(this);
                engine::dontDestroyOnLoad(gameObject());
            }
        }
        OnEnableCallback();
    }

    void onApplicationQuit() final {
        state().quitting = true;
        OnApplicationQuitCallback();
    }

private:
    using InstanceMap = std::map<std::type_index, engine::Ref<engine::Component>>;
    struct State {
        bool quitting = false;
        std::unique_ptr<InstanceMap> instances;
    };
    static State& state() {
        static engine::ClassWide<State> value;
        return value.get();
    }
    /// Guards the registry; made on first use and never replaced. Re-entrant, like a monitor.
    static std::recursive_mutex& Lock() {
        static std::recursive_mutex lock;
        return lock;
    }
};

} // namespace game
