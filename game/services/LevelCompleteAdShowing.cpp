/*
 * Chooses, each time the panel is enabled, between showing its buttons at once and a countdown
 * that ends in an ad request.
 */
#include "game/services/LevelCompleteAdShowing.h"

#include "game/services/CustomAdsManager.h"

namespace game {

void LevelCompleteAdShowing::onEnable() {
    if (CustomAdsManager::CheckGpAdLoaded()) {
        // Hidden for the whole countdown, so the player cannot press on before the ad is
        // requested.
        setButtons(false);
        setPanel(false);
        startRoutine(Countdown());
    } else {
        setPanel(false);
        setButtons(true);
    }
    if (testing) {
        setButtons(false);
        setPanel(false);
        startRoutine(Countdown());
    }
}

engine::Routine LevelCompleteAdShowing::Countdown() {
    setPanel(true);
    setText("3");
    co_await engine::waitRealtime(1);
    setText("2");
    co_await engine::waitRealtime(1);
    setText("1");
    co_await engine::waitRealtime(1);
    // Requested after three one-second waits. The result is not reported back, so the buttons
    // return in any case and the player is never stuck.
    CustomAdsManager::ShowGPEndAd();
    setPanel(false);
    setButtons(true);
}

void LevelCompleteAdShowing::setButtons(bool visible) {
    for (const auto& object : objButton) {
        if (object) object->setActive(visible);
    }
}

void LevelCompleteAdShowing::setPanel(bool visible) {
    if (panel) panel->setActive(visible);
}

void LevelCompleteAdShowing::setText(const char* text) {
    // The label is optional; the countdown keeps its timing without it.
    if (showText) showText->setText(text);
}

} // namespace game
