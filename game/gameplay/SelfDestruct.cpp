/*
 * Destroys its object in a staggered, shaking sequence when the "Destroy" event arrives. The
 * subscription lasts while the component is enabled, and Destroy() hands over to the destruction()
 * routine, which spreads the work over frames.
 */
#include "game/gameplay/SelfDestruct.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/gameplay/EventManager.h"

namespace game {

void SelfDestruct::awake() {
    audioSource = getComponent<engine::AudioSource>();
}

void SelfDestruct::onEnable() {
    EventManager::StartListening("Destroy", this, [this] { Destroy(); });
}

void SelfDestruct::onDisable() {
    EventManager::StopListening("Destroy", this);
}

void SelfDestruct::Destroy() {
    // Unsubscribing first keeps a repeated event from starting a second routine during the
    // countdown.
    EventManager::StopListening("Destroy", this);
    startRoutine(destruction());
}

engine::Routine SelfDestruct::destruction() {
    // The random wait of up to one second keeps objects that share the event from going off
    // together.
    co_await engine::waitSeconds(engine::Random::range(0.f, 1.f));
    if (auto* a = audioSource.get()) {
        a->setPitch(engine::Random::range(0.75f, 1.75f));
        a->play();
    }
    const float duration = engine::Random::range(1.f, 3.f);
    float elapsed = 0;
    while (elapsed < duration) {
        // Each frame's shift adds to the last, so the object wanders by up to 0.2 per axis per
        // frame instead of shaking about a fixed point.
        transform()->translate(
            {engine::Random::range(-shake, shake), 0, engine::Random::range(-shake, shake)});
        transform()->rotate({0, engine::Random::range(-100.f * shake, 100.f * shake), 0});
        co_await engine::nextFrame();
        elapsed += engine::Time::deltaTime();
    }
    if (explosion.valid()) engine::instantiate(explosion, transform()->position(), transform()->rotation());
    engine::destroy(gameObject());
}

} // namespace game
