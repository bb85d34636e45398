/*
 * Maps each ad moment of the game to a placement number and passes it to the ads service, looked
 * up anew on each call. The calls work without a registered manager, as the component itself only
 * holds the class-wide slot. The showMainMenuAd flag is merely stored here: ShowMainMenuAd does
 * not consult it, so callers must.
 */
#include "game/services/CustomAdsManager.h"

#include "engine/core/ClassWide.h"
#include "engine/core/World.h"
#include "kits/ads/AdsService.h"

namespace game {

namespace {

struct AdsState {
    engine::Ref<CustomAdsManager> instance;
    bool showMainMenuAd = false;
};

AdsState& state() {
    static engine::ClassWide<AdsState> value;
    return value.get();
}

kits::ads::AdsService* service() {
    return kits::ads::AdsService::instance();
}

void showInterstitial(int placement) {
    if (auto* ads = service()) ads->showInterstitial(placement);
}

} // namespace

CustomAdsManager* CustomAdsManager::instance() {
    return state().instance.get();
}

bool& CustomAdsManager::showMainMenuAd() {
    return state().showMainMenuAd;
}

void CustomAdsManager::awake() {
    auto& instance = state().instance;
    if (instance && instance.get() != this) {
        // Removes only this component; the object and its other components stay.
        engine::destroy(this);
        return;
    }
    instance = this;
    engine::dontDestroyOnLoad(gameObject());
}

void CustomAdsManager::onDestroy() {
    // A rejected duplicate is destroyed too, and must not wipe the first manager's registration.
    if (state().instance.get() == this) state().instance.reset();
}

void CustomAdsManager::ShowBannerAd() {
    if (auto* ads = service()) ads->showBanner(kBannerPlacement);
}

void CustomAdsManager::ShowMainMenuAd() {
    showInterstitial(kMainMenuPlacement);
}
void CustomAdsManager::ShowRobotSelectioAd() {
    showInterstitial(kRobotSelectionPlacement);
}
void CustomAdsManager::ShowBikeSelectioAd() {
    showInterstitial(kBikeSelectionPlacement);
}
void CustomAdsManager::ShowLevelSelectioAd() {
    showInterstitial(kLevelSelectionPlacement);
}
void CustomAdsManager::ShowGPStartAdd() {
    showInterstitial(kLevelStartPlacement);
}
void CustomAdsManager::ShowGPEndAd() {
    showInterstitial(kLevelEndPlacement);
}

bool CustomAdsManager::isRewardedVideoLoaded() {
    auto* ads = service();
    if (!ads) return false;
    // Read before the load request, so the answer describes the moment of the call. Each call
    // requests a load, even when the answer is true.
    const bool available = ads->isRewardedVideoAvailable(kRevivePlacement);
    ads->loadRewardedVideo(kRevivePlacement);
    return available;
}

bool CustomAdsManager::CheckGpAdLoaded() {
    auto* ads = service();
    return ads && ads->isInterstitialAvailable(kLevelEndPlacement);
}

void CustomAdsManager::ShowRewardedVideo() {
    if (auto* ads = service()) ads->showRewardedVideo(kRevivePlacement);
}

} // namespace game
