#pragma once
#include "engine/core/Component.h"

namespace game {

/// The game's ad moments: one call per moment, each addressed to its placement of the ads service.
/// Every operation is class-wide; a show does nothing and a query answers false when the game runs
/// without an ads service.
class CustomAdsManager : public engine::Behaviour {
public:
    /// The banner placement of the menus.
    static constexpr int kBannerPlacement = 0;
    /// The interstitial of the main menu.
    static constexpr int kMainMenuPlacement = 1;
    /// The interstitial on entering robot selection.
    static constexpr int kRobotSelectionPlacement = 2;
    /// The interstitial on entering bike selection.
    static constexpr int kBikeSelectionPlacement = 3;
    /// The interstitial on entering level selection.
    static constexpr int kLevelSelectionPlacement = 4;
    /// The interstitial at the start of a level.
    static constexpr int kLevelStartPlacement = 5;
    /// The interstitial at the end of a level (failed, resumed from pause, completed).
    static constexpr int kLevelEndPlacement = 6;
    /// The rewarded video that revives the player.
    static constexpr int kRevivePlacement = 7;

    /// The registered manager, or none.
    static CustomAdsManager* instance();
    /// True means the next main-menu interstitial is skipped (set when a level is completed).
    static bool& showMainMenuAd();

    /// Shows the menu banner.
    static void ShowBannerAd();
    /// Shows the main-menu interstitial.
    static void ShowMainMenuAd();
    /// Shows the interstitial of entering robot selection.
    static void ShowRobotSelectioAd();
    /// Shows the interstitial of entering bike selection.
    static void ShowBikeSelectioAd();
    /// Shows the interstitial of entering level selection.
    static void ShowLevelSelectioAd();
    /// Shows the interstitial of a level's start.
    static void ShowGPStartAdd();
    /// Shows the interstitial of a level's end.
    static void ShowGPEndAd();
    /// Whether a revive video is ready now; asks for the next one to be loaded in every case.
    static bool isRewardedVideoLoaded();
    /// Whether the level-end interstitial is ready now.
    static bool CheckGpAdLoaded();
    /// Shows the revive video.
    static void ShowRewardedVideo();

protected:
    /// Registers the first manager and keeps it across scene loads; a later one removes itself.
    void awake() override;
    /// Forgets the registration.
    void onDestroy() override;
};

} // namespace game
