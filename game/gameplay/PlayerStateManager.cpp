/*
 * Keeps one robot, one motorbike and one flying bike in use and moves the player between them.
 * awake() picks the three by the registry's indices and start() puts the player on the robot. The
 * motorbike is the hub: each change method has it as source or destination, and copies place,
 * heading and health from the form being left. currentPlayer is the shared record of the form in
 * use; currentState(), GetCurrentPlayer() and the minimap all work from it.
 */
#include "game/gameplay/PlayerStateManager.h"

#include "engine/core/ClassWide.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/data/GameManager.h"
#include "game/gameplay/FreePlacement.h"
#include "game/gameplay/PlayerHealthBike.h"
#include "game/gameplay/RobotCharacterController.h"
#include "kits/cameras/BikeFollowCamera.h"
#include "kits/cameras/FlightCameraView.h"
#include "kits/minimap/MinimapView.h"
#include "kits/shooter/ThirdPersonController.h"

namespace game {

namespace {

// Gives null for an index outside the list as well as for an empty slot, so callers need just one
// check.
engine::GameObject* entry(const std::vector<engine::Ref<engine::GameObject>>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)].get()
                                                               : nullptr;
}

void show(engine::GameObject* o, bool on) {
    if (o) o->setActive(on);
}

kits::shooter::ThirdPersonController* character(engine::GameObject* o) {
    return o ? o->getComponent<kits::shooter::ThirdPersonController>() : nullptr;
}

PlayerHealthBike* health(engine::GameObject* o) {
    return o ? o->getComponent<PlayerHealthBike>() : nullptr;
}

} // namespace

PlayerStateManager* PlayerStateManager::Instance() {
    // The stored reference is searched for again only while it is empty; awake() overwrites it, so
    // the manager that woke last is the one returned.
    auto& c = engine::classWideInstance<PlayerStateManager>();
    if (!c) c = engine::findObjectOfType<PlayerStateManager>();
    return c.get();
}

void PlayerStateManager::awake() {
    engine::classWideInstance<PlayerStateManager>() = this;
    if (GameManager* registry = GameManager::Instance()) {
        currentBike = registry->bikeSelected;
        currentRobot = registry->selectedRoot;
    }
    // An index without an entry leaves the reference already set on the component in place. Both
    // bike lists share currentBike, so index 1 picks the second motorbike and the second flying
    // bike.
    if (auto* r = entry(robots, currentRobot)) robot = r;
    if (auto* b = entry(bikes, currentBike)) bike = b;
    if (auto* f = entry(flyBikes, currentBike)) flyBike = f;
    if (bike && bikecamera) bikecamera->target = bike->transform();
}

void PlayerStateManager::start() {
    show(entry(robots, currentRobot), true);
    SetActiveControls(robotControlData, true);
    currentPlayer = robot;
    OnChangePlayer();
}

engine::Transform* PlayerStateManager::GetCurrentPlayer() const {
    return currentPlayer ? currentPlayer->transform() : nullptr;
}

// Compares objects rather than storing a state, so it follows currentPlayer by itself. The null
// tests matter: without them an unset currentPlayer would equal an unset bike and be reported as
// BIKE. Whatever matches neither bike counts as the robot.
PlayerState PlayerStateManager::currentState() const {
    if (currentPlayer && currentPlayer.get() == bike.get()) return PlayerState::BIKE;
    if (currentPlayer && currentPlayer.get() == flyBike.get()) return PlayerState::FLYINGBIKE;
    return PlayerState::TPS;
}

void PlayerStateManager::SetActiveControls(const std::vector<engine::Ref<engine::GameObject>>& objects,
                                           bool val) {
    for (const auto& o : objects)
        show(o.get(), val);
}

void PlayerStateManager::SetPositionRotation(engine::GameObject* target, engine::GameObject* reference) {
    if (!target || !reference) return;
    engine::Transform* t = target->transform();
    engine::Transform* r = reference->transform();
    const glm::vec3 own = t->eulerAngles();
    // Only the turn about the vertical is copied: a target at (5, 0, 2) and a reference at (30,
    // 90, 10) give (5, 90, 2), so the lean of a banking bike is not passed on.
    t->setEulerAngles({own.x, r->eulerAngles().y, own.z});
    t->setPosition(r->position());
    // never inside a wall the old form was pressed against
    t->setPosition(FreePlacement::nearestFree(target, r->position(), reference));
}

// Reads currentPlayer, so a change must assign that first or the minimap would go on following the
// old form.
void PlayerStateManager::OnChangePlayer() {
    if (map) map->setTargetObject(currentPlayer.get());
}

void PlayerStateManager::TransFormToBike(bool fly) {
    if (fly) {
        show(flyBike.get(), false);
        show(bike.get(), true);
        SetPositionRotation(bike.get(), flyBike.get());
        currentPlayer = bike;
        // Health and maximum travel together, and only if both forms have a health component;
        // otherwise the motorbike keeps the values it had.
        if (auto* b = health(bike.get()); b)
            if (auto* f = health(flyBike.get())) {
                b->currentHealth = f->currentHealth;
                b->startingHealth = f->startingHealth;
            }
        SetActiveControls(bikeData, true);
        SetActiveControls(flyControlData, false);
        OnChangePlayer();
        return;
    }
    show(robot.get(), false);
    show(bike.get(), true);
    SetPositionRotation(bike.get(), robot.get());
    currentPlayer = bike;
    SetActiveControls(bikeData, true);
    SetActiveControls(robotControlData, false);
    OnChangePlayer();
    // The robot keeps its health in its character controller, so its maxHealth is what becomes the
    // motorbike's startingHealth. A robot at 40 of 100 gives a motorbike at 40 of 100.
    if (auto* b = health(bike.get()))
        if (auto* r = character(robot.get())) {
            b->currentHealth = r->currentHealth;
            b->startingHealth = r->maxHealth;
        }
}

// Expects the motorbike to be the form in use, since place, heading and health are read from it.
// Coming from the robot, call TransFormToBike(false) first, or stale values from the last ride
// would be carried over.
void PlayerStateManager::TransformToFlyBike() {
    show(bike.get(), false);
    show(flyBike.get(), true);
    SetPositionRotation(flyBike.get(), bike.get());
    if (view) view->setTargetObject(flyBike.get());
    currentPlayer = flyBike;
    SetActiveControls(flyControlData, true);
    SetActiveControls(bikeData, false);
    if (auto* f = health(flyBike.get()))
        if (auto* b = health(bike.get())) {
            f->currentHealth = b->currentHealth;
            f->startingHealth = b->startingHealth;
        }
    OnChangePlayer();
}

void PlayerStateManager::TransformToPlayer() {
    show(bike.get(), false);
    show(robot.get(), true);
    SetPositionRotation(robot.get(), bike.get());
    currentPlayer = robot;
    SetActiveControls(bikeData, false);
    SetActiveControls(robotControlData, true);
    // The reverse of the robot-to-motorbike handover: damage taken while riding stays with the
    // player on foot.
    if (auto* r = character(robot.get()))
        if (auto* b = health(bike.get())) {
            r->currentHealth = b->currentHealth;
            r->maxHealth = b->startingHealth;
        }
    OnChangePlayer();
}

// Changing form does not cancel a death sequence begun on the form left behind, so hidden forms
// are searched too. The name must match the one PlayerHealthBike passes to invoke(), or the old
// report would still arrive after the revive.
void PlayerStateManager::UpdateHealth() {
    // every death sequence still pending on any form is called off: the revived player plays on
    for (const auto* forms : {&robots, &bikes, &flyBikes})
        for (const auto& f : *forms)
            if (f)
                for (auto* b : f->getComponents<engine::Behaviour>())
                    if (b->isInvoking("delayInDialog")) b->cancelInvoke("delayInDialog");
    if (auto* r = robot ? robot->getComponent<RobotCharacterController>() : nullptr) {
        r->revive(150);
    } else if (auto* c = character(robot.get())) {
        // A character without a RobotCharacterController has no revive() to call here, so its
        // health and death flag are reset by hand.
        c->currentHealth = 150;
        c->isDead = false;
    }
    if (auto* b = health(bike.get())) b->revive(150);
    if (auto* f = health(flyBike.get())) f->revive(150);
}

} // namespace game
