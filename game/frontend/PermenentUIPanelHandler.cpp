#include "game/frontend/PermenentUIPanelHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/data/GameStateController.h"
#include "game/frontend/GarageUi.h"
#include "game/frontend/HudPanelHandler.h"

namespace game {

HudPanelHandler* PermenentUIPanelHandler::Hud() {
    auto* host = Instance();
    return host ? host->hud.get() : nullptr;
}

void PermenentUIPanelHandler::awake() {
    sceneChange_ = engine::SceneManager::activeSceneChanged().subscribe([this](engine::Scene, engine::Scene) {
        if (Instance() == this) GarageUi::setActive(loadingScreen, false);
    });
}

void PermenentUIPanelHandler::OnEnableCallback() {
    // The game state refreshes the top bar through whichever host is registered when a value changes.
    GameStateController::setHudRefresher([] {
        if (auto* hud = Hud()) hud->refreshView();
    });
}

void PermenentUIPanelHandler::onDestroy() {
    if (Instance() == this || !Instance()) GameStateController::setHudRefresher(nullptr);
}

} // namespace game
