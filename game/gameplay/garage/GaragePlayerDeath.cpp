/*
 * Brings both ways of losing, a dead robot and a car without power, to one wreck and one panel.
 * `update` watches for them and calls `wreck`, which locks the controls once. `OnPlayerKilled`
 * then stops time and shows the panel; the killed listener calls it for the robot, a delayed call
 * for the car. From there `Revive` undoes the wreck in place, while `Retry` and `BackToGarage`
 * load a scene.
 */
#include "game/gameplay/garage/GaragePlayerDeath.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/gameplay/PlayerKilled.h"
#include "game/gameplay/RobotCharacterController.h"
#include "game/gameplay/garage/GaragePlayFlow.h"
#include "game/gameplay/garage/PlayerCarHealth.h"
#include "game/gameplay/garage/PlayerManager.h"
#include "game/services/CustomAdsManager.h"
#include "kits/shooter/ThirdPersonController.h"
#include "kits/vehicles/RaycastVehicle.h"

namespace game {

void GaragePlayerDeath::awake() {
    if (!flow) flow = GaragePlayFlow::Instance();
    if (!flow) flow = gameObject()->addComponent<GaragePlayFlow>();
    // the robot's death sequence ends here, two seconds after its health ran out
    engine::Ref<GaragePlayerDeath> self(this);
    // The listener is kept outside this object, so it tests a `Ref` instead of relying on a bare
    // `this`. Its `wreck` does nothing if `update` got there first.
    setPlayerKilledListener([self] {
        if (self) {
            self->wreck();
            self->OnPlayerKilled();
        }
    });
    if (panel) panel->setActive(false);
}

void GaragePlayerDeath::update() {
    // Keeps the car branch from adding another effect and another delayed panel each frame while
    // the power stays out.
    if (wrecked_) return;
    // the robot is down: no more changing form or driving off while its death sequence runs
    if (robot && robot->isDead) {
        wreck();
        return;
    }
    auto* pm = PlayerManager::Instance();
    if (!pm || !pm->carActive() || !pm->car) return;
    auto* health = pm->car->getComponent<PlayerCarHealth>();
    if (!health || health->health.currentHealth > 0) return;
    // the car's power is out: wrecked where it stands, the panel once the wreck has burnt a while
    wreck();
    if (wreckEffect.valid()) engine::instantiate(wreckEffect, pm->car->transform()->position());
    // The flow leaves time running during this delay and stops it only when the panel comes up.
    invoke("delayInDialog", kWreckDelay, [this] { OnPlayerKilled(); });
}

void GaragePlayerDeath::wreck() {
    if (wrecked_) return;
    wrecked_ = true;
    engine::Log::info("Player wrecked");
    if (flow) flow->wreck();
    // Switched off before the controls are cleared below, so the input components do not go on
    // filling them.
    setControls(false);
    // what the controls held last is let go: the wreck rolls to a stop, the robot stands
    if (auto* pm = PlayerManager::Instance()) {
        if (auto* v = pm->car ? pm->car->getComponent<kits::vehicles::RaycastVehicle>() : nullptr)
            v->controls = {};
        if (auto* r = pm->robot ? pm->robot->getComponent<kits::shooter::ThirdPersonController>() : nullptr)
            r->controls = {};
    }
}

void GaragePlayerDeath::setControls(bool on) {
    for (auto& c : controls)
        if (c) c->setEnabled(on);
}

void GaragePlayerDeath::OnPlayerKilled() {
    // A panel that is already up is left alone, with its revive button as it was.
    if (panel && panel->activeSelf()) return;
    if (flow) flow->stopForWreckPanel();
    if (reviveButton) reviveButton->setActive(CustomAdsManager::isRewardedVideoLoaded());
    if (panel) panel->setActive(true);
}

void GaragePlayerDeath::Revive() {
    CustomAdsManager::ShowRewardedVideo();
    if (auto* r = robot ? robot->getComponent<RobotCharacterController>() : nullptr) {
        r->revive(r->maxHealth);
    } else if (robot) {
        robot->currentHealth = robot->maxHealth;
        robot->isDead = false;
    }
    if (auto* pm = PlayerManager::Instance())
        for (auto& c : pm->PoliceCars)
            if (auto* h = c ? c->getComponent<PlayerCarHealth>() : nullptr)
                h->health.currentHealth = h->health.totalHealth;
    // A call still pending would otherwise bring the panel up over the revived player.
    cancelInvoke("delayInDialog");
    // From here `update` watches again, so health has to be back by its next run or the player
    // would be wrecked once more.
    wrecked_ = false;
    setControls(true);
    if (panel) panel->setActive(false);
    if (flow) flow->revive();
}

void GaragePlayerDeath::Retry() {
    // The wreck panel holds the time scale at 0; it goes back to 1 before the load so the next
    // scene does not start frozen.
    if (flow) flow->leave();
    engine::SceneManager::loadScene(retryScene.empty() ? engine::SceneManager::getActiveScene().name
                                                       : retryScene);
}

void GaragePlayerDeath::BackToGarage() {
    if (flow) flow->leave();
    engine::SceneManager::loadScene(garageScene);
}

} // namespace game
