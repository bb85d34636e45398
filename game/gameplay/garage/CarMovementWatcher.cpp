/*
 * Each physics step compares the car's state with the counter's own moving state and reports only
 * a change, so a steady state sends nothing.
 */
#include "game/gameplay/garage/CarMovementWatcher.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "game/gameplay/garage/KilometersHandler.h"
#include "game/gameplay/garage/PlayerManager.h"
#include "kits/vehicles/RaycastVehicle.h"

namespace game {

void CarMovementWatcher::fixedUpdate() {
    auto* pm = PlayerManager::Instance();
    auto* car = pm && pm->car ? pm->car->getComponent<kits::vehicles::RaycastVehicle>() : nullptr;
    // The absolute value makes reversing count: -3 m/s is moving, exactly 1 m/s is not.
    const bool moving = car && pm->carActive() && std::abs(car->speed()) > kMoving;
    if (!kilometers || moving == kilometers->moving()) return;
    moving ? kilometers->onEnter() : kilometers->onExit();
}

} // namespace game
