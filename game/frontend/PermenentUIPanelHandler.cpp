#include "game/frontend/PermenentUIPanelHandler.h"

#include <cctype>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/data/GameStateController.h"
#include "game/frontend/GarageUi.h"
#include "game/frontend/HudPanelHandler.h"
#include "game/frontend/ShopPanelHandler.h"
#include "game/frontend/StatsPanel.h"

namespace game {

HudPanelHandler* PermenentUIPanelHandler::Hud() {
    auto* host = Instance();
    return host ? host->hud.get() : nullptr;
}

void PermenentUIPanelHandler::awake() {
    sceneChange_ =
        engine::SceneManager::activeSceneChanged().subscribe([this](engine::Scene, engine::Scene next) {
            if (Instance() != this) return;
            GarageUi::setActive(loadingScreen, false);
            // the menu's figures and shop belong to the menu: no other scene opens them
            std::string lower = next.name;
            for (char& c : lower)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (lower != "mainmenu") {
                if (auto* stats = carStatsPanel.get()) stats->gameObject()->setActive(false);
                if (auto* shop = shopPanel.get()) shop->gameObject()->setActive(false);
            }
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
