/*
 * Handles the shop overlay's buttons and pays coins for a rewarded video. The payout spans frames:
 * a press shows the video and sets waitingForVideo_, then update polls the ads service until that
 * placement is no longer on show, clears the flag and adds the coins. Both closing buttons lead
 * through close back to the main panel.
 */
#include "game/frontend/ShopPanelHandler.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/frontend/GarageUi.h"
#include "game/frontend/GlobalGiftManager.h"
#include "game/frontend/HudPanelHandler.h"
#include "game/frontend/MainMenuUIHandler.h"
#include "game/frontend/PermenentUIPanelHandler.h"
#include "kits/ads/AdsService.h"

namespace game {

void ShopPanelHandler::onEnable() {
    GarageUi::report("MainMenu", "Shop", "Opened");
}

void ShopPanelHandler::panelEnabled() {
    if (auto* hud = PermenentUIPanelHandler::Hud()) GarageUi::setActive(hud->backButton, false);
}

void ShopPanelHandler::close() {
    gameObject()->setActive(false);
    if (auto* menu = MainMenuUIHandler::instance()) menu->openPanel(PanelType::mainPanel);
}

void ShopPanelHandler::noThanksButtonPressed() {
    close();
}

void ShopPanelHandler::doneButtonPressed() {
    close();
}

void ShopPanelHandler::doubleOrNothingButtonPressed() {
    if (auto* gifts = GlobalGiftManager::Instance()) gifts->initGiftSystemAndGiveGift(0, false, nullptr);
}

void ShopPanelHandler::watchVideoButtonPressed() {
    auto* ads = kits::ads::AdsService::instance();
    // Readiness is read before the load request below, and a video still being waited for counts
    // as not ready, so a second press gets a message instead of another video.
    const bool ready = ads && !waitingForVideo_ && ads->isRewardedVideoAvailable(rewardedPlacement);
    if (ads) ads->loadRewardedVideo(rewardedPlacement);
    if (!ready) {
        GarageUi::message("OnScreenMessageInfo", "No Video Yet",
                          waitingForVideo_ ? "Your video is playing."
                                           : "No video is ready yet. Try again in a few seconds.",
                          3);
        return;
    }
    ads->showRewardedVideo(rewardedPlacement);
    // Set only if an ad is really on show after the request; otherwise update has nothing to wait
    // for and pays nothing.
    waitingForVideo_ = ads->shownAd().has_value();
}

void ShopPanelHandler::update() {
    if (!waitingForVideo_) return;
    auto* ads = kits::ads::AdsService::instance();
    const bool stillShowing = ads && ads->shownAd() && ads->shownAd()->placement == rewardedPlacement;
    if (stillShowing) return;
    // Cleared before paying, so the next frame returns early and one video pays once.
    waitingForVideo_ = false;
    GarageUi::addCoins(videoCoins);
    GarageUi::report("Shop", "VideoCoins", videoCoins);
    GarageUi::message("OnScreenMessageCenter", "GOOD JOB!",
                      "Thanks for watching, officer\n+" + std::to_string(videoCoins) + " Coins", 3);
}

} // namespace game
