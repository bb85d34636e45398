#pragma once
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/core/Singleton.h"

namespace engine {
class GameObject;
}

namespace game {

class HudPanelHandler;
class ShopPanelHandler;
class StatsPanel;
class UnlockItemManager;

/// The garage's interface that survives scene loads: the top bar, the stats panel, the shop, the unlock
/// pop-up and the loading screen. While it exists every coin or fuel change refreshes the top bar, and
/// every change of scene hides the loading screen.
class PermenentUIPanelHandler : public Singleton<PermenentUIPanelHandler> {
public:
    /// The top bar.
    engine::Ref<HudPanelHandler> hud;
    /// The four-dial stats panel of the garage and the hangar.
    engine::Ref<StatsPanel> carStatsPanel;
    /// The shop overlay.
    engine::Ref<ShopPanelHandler> shopPanel;
    /// The unlock pop-up.
    engine::Ref<UnlockItemManager> unlockItemManager;
    /// The full-screen loading overlay.
    engine::Ref<engine::GameObject> loadingScreen;

    /// The top bar of the registered host, or none.
    static HudPanelHandler* Hud();

protected:
    void awake() override;
    void onDestroy() override;
    void OnApplicationQuitCallback() override {}
    void OnEnableCallback() override;

private:
    engine::Subscription sceneChange_;
};

} // namespace game
