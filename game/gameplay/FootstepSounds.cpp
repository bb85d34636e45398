/*
 * Adds up the distance covered on the ground and plays a step per stride, so faster movement gives
 * quicker, louder steps.
 */
#include "game/gameplay/FootstepSounds.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "kits/shooter/ThirdPersonController.h"

namespace game {

void FootstepSounds::update() {
    auto* c = getComponent<kits::shooter::ThirdPersonController>();
    auto* a = getComponent<engine::AudioSource>();
    // Jumping or rolling pauses the distance without clearing it.
    if (!c || !a || !step || !c->isGrounded || c->isRolling) return;
    travelled_ += c->speed() * engine::Time::deltaTime();
    if (travelled_ >= strideMetres) {
        travelled_ = 0;
        // Speed 3 gives volume 0.5; slow steps keep at least 0.3.
        a->playOneShot(step, std::clamp(c->speed() / 6.f, 0.3f, 1.f));
    }
}

} // namespace game
