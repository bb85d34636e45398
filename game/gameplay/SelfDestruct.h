#pragma once
#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioSource;
}

namespace game {

/// An object that, on the named event "Destroy", waits a moment, shakes for one to three seconds with a
/// rumble and blows up.
class SelfDestruct : public engine::Behaviour {
public:
    /// The explosion left behind.
    engine::Prefab explosion;
    /// Its own audio source, fetched at creation.
    engine::Ref<engine::AudioSource> audioSource;

    /// Unsubscribes and starts the destruction.
    void Destroy();

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    engine::Routine destruction();
    float shake = 0.2f;
};

} // namespace game
