/*
 * Contacts and "TakeDamage" messages both end in `hurt`, which lowers the health and calls
 * `OnDeath` when it runs out. `OnDeath` sets off the effects and the bonus and schedules
 * `Disable`, which hides the object and refills its health so that it can be used again. Meanwhile
 * `update` eases the bar towards the present health each frame.
 */
#include "game/gameplay/garage/EnemyCarHealthSystem.h"
#include "game/data/ProgressPrefs.h"
#include "game/frontend/HealthReadout.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/ui/Image.h"
#include "game/ui_framework/ZunMessagingSystem.h"
#include "kits/vehicles/RaycastVehicle.h"

namespace game {

void EnemyCarHealthSystem::awake() {
    controller_ = getComponent<kits::vehicles::RaycastVehicle>();
    answerInt("TakeDamage", [this](int v) { TakeDamage(v); });
}

void EnemyCarHealthSystem::start() {
    health.currentHealth = health.totalHealth;
    if (!aus) aus = getComponent<engine::AudioSource>();
}

bool EnemyCarHealthSystem::canControl() const {
    return controller_ && controller_->canControl;
}

void EnemyCarHealthSystem::update() {
    if (sp) sp->setActive(!canControl());
    // With a total of 0 there is no fraction to show, so the bar stays as it is.
    if (slider && health.totalHealth != 0) {
        // the same bar as the player's: empty at no health, and it lands on its value instead of creeping
        HealthReadout readout;
        readout.read(static_cast<float>(health.currentHealth), static_cast<float>(health.totalHealth));
        slider->setFillAmount(HealthReadout::ease(slider->fillAmount(), readout.fraction(),
                                                  2.f * engine::Time::fixedDeltaTime()));
    }
}

void EnemyCarHealthSystem::onCollisionEnter(const engine::Collision& collision) {
    handleContact(collision);
}

void EnemyCarHealthSystem::handleContact(const engine::Collision& collision) {
    if (collision.tag() != "Player") return;
    engine::Log::info(collision.tag());
    hurt(damage);
}

void EnemyCarHealthSystem::TakeDamage(int val) {
    hurt(val);
}

void EnemyCarHealthSystem::hurt(int amount) {
    // The health test keeps a car that is waiting for `Disable` from dying twice: with 10 left, a
    // hit of 10 gives 0 and calls `OnDeath`, and later hits return here.
    if (!canControl() || health.currentHealth <= 0) return;
    health.currentHealth -= amount;
    if (health.currentHealth <= 0) OnDeath();
}

void EnemyCarHealthSystem::OnDeath() {
    if (particleDestroy.valid()) {
        engine::GameObject* boom =
            engine::instantiate(particleDestroy, transform()->position(), transform()->rotation());
        // The explosion is an object of its own, so hiding the car after 1.2 s does not cut its 3
        // s short.
        if (boom) engine::destroy(boom, 3.0);
    }
    if (aus) aus->play();
    ProgressPrefs::addKilometers(1000);
    invoke("Disable", 1.2, [this] { Disable(); });
}

void EnemyCarHealthSystem::Disable() {
    if (auto* messages = ZunMessagingSystem::Instance())
        messages->showPanel("OnScreenMessageTop", nullptr, std::string("Enemy Vehicle Destroyed !"),
                            std::nullopt, 2);
    gameObject()->setActive(false);
    // This also lets `hurt` accept hits again, as it ignores a car at 0 or below.
    health.currentHealth = health.totalHealth;
    if (slider) slider->setFillAmount(1); // the next wave's car comes in with a full bar
}

} // namespace game
