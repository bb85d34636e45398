#pragma once
#include <mutex>
#include <string>

#include "engine/core/ClassWide.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"

namespace game {

/// Base of a manager found in the loaded scenes or created on a named holder object, which answers
/// none for the rest of the run once any `T` has been destroyed (the holder does not survive a scene
/// load, so the first scene change ends it).
template <class T> class ExpiringSingleton : public engine::Behaviour {
public:
    /// The stored `T`, found or created on first use; none once expired.
    static T* Instance() {
        if (applicationIsQuitting()) {
            return nullptr;
        }
        std::lock_guard guard(_lock());
        auto& instance = _instance();
        if (!instance) {
            auto found = engine::findObjectsOfType<T>();
            instance = found.empty() ? nullptr : found.front();
            if (found.size() > 1) {
                return instance.get();
            }
            if (!instance) {
                engine::GameObject* holder =
                    engine::GameObject::create("(singleton) " + engine::fullTypeName<T>());
                instance = holder->addComponent<T>();
            } else {
                engine::Log::info("[Singleton] Using instance already created: " +
                                  instance->gameObject()->name());
            }
        }
        return instance.get();
    }

protected:
    /// Any `T` going away expires the accessor. Overrides call this.
    void onDestroy() override { applicationIsQuitting() = true; }

private:
    static engine::Ref<T>& _instance() {
        static engine::ClassWide<engine::Ref<T>> value;
        return value.get();
    }
    /// Made on first use and never replaced. Re-entrant, so a `T` created under it may read `Instance`.
    static std::recursive_mutex& _lock() {
        static std::recursive_mutex lock;
        return lock;
    }
    static bool& applicationIsQuitting() {
        static engine::ClassWide<bool> value;
        return value.get();
    }
};

} // namespace game
