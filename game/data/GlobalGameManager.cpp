/*
 * Creates the root objects of the garage's data and starts the load that fills them. awake must
 * have run before loadAllGameData, because the data handler comes back through Instance() and uses
 * the state controller and the factories directly.
 */
#include "game/data/GlobalGameManager.h"

#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/data/GlobalDataHandler.h"

namespace game {

void GlobalGameManager::awake() {
    gameStateController = std::make_unique<GameStateController>();
    gameStateController->Init();
    carFactory = std::make_unique<CarFactory>();
    carFactory->Init();
    levelFactory = std::make_unique<LevelFactory>();
    levelFactory->Init();
    robotFactory = std::make_unique<RobotFactory>();
    robotFactory->Init();
    analyticsScreenFlowReporting.reserve(4);
    if (!getIfTutorialDone()) {
        isTutorialLevel = true;
    }
}

bool GlobalGameManager::getIfTutorialDone() {
    // Only the key's presence counts, so a stored 0 would also mean done.
    return engine::PlayerPrefs::hasKey("Tutorial");
}

void GlobalGameManager::tutorialCompleted() {
    engine::PlayerPrefs::setInt("Tutorial", 1);
    isTutorialLevel = false;
}

engine::Routine GlobalGameManager::loadAllGameData() {
    auto* handler = GlobalDataHandler::Instance();
    if (!handler) {
        engine::Log::error("GlobalGameManager: no GlobalDataHandler in the scene, nothing loaded");
        co_return;
    }
    co_await handler->initGlobalDataHandler();
}

} // namespace game
