/*
 * Starts the loop at idle level when enabled, then blends pitch and volume from the body's speed
 * each frame.
 */
#include "game/gameplay/EngineSound.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void EngineSound::onEnable() {
    if (auto* a = getComponent<engine::AudioSource>()) {
        a->setLoop(true);
        a->setPitch(idlePitch);
        a->setVolume(idleVolume);
        a->play();
    }
}

void EngineSound::onDisable() {
    if (auto* a = getComponent<engine::AudioSource>()) a->stop();
}

void EngineSound::update() {
    auto* a = getComponent<engine::AudioSource>();
    auto* rb = getComponent<engine::Rigidbody>();
    if (!a || !rb) return;
    // At 19 of 38 m/s t is 0.5, giving pitch 1.45 and volume 0.575 with the defaults. Higher
    // speeds stay at the top values; topSpeed must not be 0.
    const float t = std::clamp(glm::length(rb->velocity()) / topSpeed, 0.f, 1.f);
    a->setPitch(idlePitch + (topPitch - idlePitch) * t);
    a->setVolume(idleVolume + (topVolume - idleVolume) * t);
}

} // namespace game
