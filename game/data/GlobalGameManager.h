#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "game/core/Singleton.h"
#include "game/data/CarFactory.h"
#include "game/data/GameStateController.h"
#include "game/data/LevelFactory.h"
#include "game/data/RobotFactory.h"

namespace game {

/// The root of the garage's data: the game state controller, the three catalogue factories and a few
/// flags passed between screens. Placed in the first scene; survives scene loads.
class GlobalGameManager : public Singleton<GlobalGameManager> {
public:
    /// The player's progress; made at creation.
    std::unique_ptr<GameStateController> gameStateController;
    /// The car catalogue; made empty at creation, filled by the start-up load.
    std::unique_ptr<CarFactory> carFactory;
    /// The level catalogue; made empty at creation, filled by the start-up load.
    std::unique_ptr<LevelFactory> levelFactory;
    /// The robot catalogue; made empty at creation, filled by the start-up load.
    std::unique_ptr<RobotFactory> robotFactory;
    /// The level key last chosen on the arena screen.
    std::string selectedLevel = "0-0";
    /// Whether the next play is the tutorial (set at creation while the tutorial is not done).
    bool isTutorialLevel = false;
    /// Scene setting: the garage menu opens its garage panel by itself (the menu reads and clears it).
    bool uiOpenGaragePanelAutoMatically = false;
    /// Names of the panels the garage menu opened, newest last.
    std::vector<std::string> analyticsScreenFlowReporting;

    /// Whether the tutorial has been completed on this device (the "Tutorial" preference exists).
    static bool getIfTutorialDone();
    /// Records the tutorial as completed and clears `isTutorialLevel`.
    void tutorialCompleted();
    /// Runs the start-up load of the data handler and waits for it.
    engine::Routine loadAllGameData();

protected:
    void awake() override;
    void OnApplicationQuitCallback() override {}
    void OnEnableCallback() override {}
};

} // namespace game
