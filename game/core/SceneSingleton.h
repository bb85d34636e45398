#pragma once
#include <string>

#include "engine/core/ClassWide.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"

namespace game {

/// Base of a manager found in the loaded scenes, or created on a hidden holder object when there is
/// none. The holder does not survive scene loads. Always answers a `T`.
template <class T> class SceneSingleton : public engine::Behaviour {
public:
    /// The stored `T`; searched for (and created if absent) when there is none.
    static T* Instance() {
        auto& instance = _instance();
        if (!instance) {
            auto found = engine::findObjectsOfType<T>();
            if (!found.empty()) {
                instance = found.front();
                if (found.size() > 1) {
                    engine::Log::error("There is more than one " + engine::bareTypeName<T>() +
                                       " in the scene.");
                }
            }
        }
        if (!instance) {
            engine::GameObject* holder = engine::GameObject::create();
            holder->setHideFlags(engine::HideAndDontSave);
            instance = holder->addComponent<T>();
        }
        return instance.get();
    }

private:
    static engine::Ref<T>& _instance() {
        static engine::ClassWide<engine::Ref<T>> value;
        return value.get();
    }
};

} // namespace game
