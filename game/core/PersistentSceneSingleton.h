#pragma once
#include "engine/core/ClassWide.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

/// Base of a manager whose first created instance is kept across scene loads; any later one destroys
/// its own object as it is created.
template <class T> class PersistentSceneSingleton : public engine::Behaviour {
public:
    /// The first created `T`, or none.
    static T* Instance() { return instanceRef().get(); }

protected:
    /// Registers the first instance; a later one destroys its object. Overrides call this first.
    void awake() override {
        auto& instance = instanceRef();
        if (instance) {
            engine::destroy(gameObject());
            return;
        }
        instance = engine::Ref<T>(static_cast<T*>(this));
        engine::dontDestroyOnLoad(gameObject());
    }

private:
    static engine::Ref<T>& instanceRef() {
        static engine::ClassWide<engine::Ref<T>> value;
        return value.get();
    }
};

} // namespace game
