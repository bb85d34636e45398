/*
 * Runs one gift offer from opening to answer. Opening stores the callback and grows the box, and
 * the end of that growth brings up the claim and close buttons. Closing goes straight to cleanup,
 * while claiming records the answer, pays, and lets the per-frame update count down to the same
 * cleanup. Both ways therefore end in cleanupCanvas, which hides the widgets and passes the
 * recorded answer to the callback.
 */
#include "game/frontend/GlobalGiftManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/frontend/GarageUi.h"

namespace game {

namespace {
// Gives null for an index outside the list, so callers simply skip a gift that has no panel.
engine::GameObject* at(const std::vector<engine::Ref<engine::GameObject>>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(index)].get();
}
} // namespace

std::int32_t GlobalGiftManager::rewardOf(int giftIndex) {
    switch (giftIndex) {
    case 0:
        return 100;
    case 1:
        return 500;
    default:
        return 0;
    }
}

void GlobalGiftManager::initGiftSystemAndGiveGift(int giftIndex, bool randomGift, ReturnFunc returnFunc) {
    returnAction = std::move(returnFunc);
    GarageUi::setActive(canvas, true);
    const int panels = static_cast<int>(giftPanels.size());
    // With no panels there is nothing to draw from, so a random gift falls back to index 0.
    currentGiftIndex = randomGift ? (panels > 0 ? engine::Random::range(0, panels) : 0) : giftIndex;
    if (engine::GameObject* box = giftImage.get()) {
        box->setActive(true);
        box->transform()->setLocalScale(glm::vec3(0.001f));
        // The growth may finish after the manager is gone, so the callback holds a Ref and checks
        // it instead of using this.
        engine::Ref<GlobalGiftManager> self(this);
        engine::tween::scale(box->transform(), 1.5f, 1.0f).onComplete([self] {
            GlobalGiftManager* m = self.get();
            if (!m) return;
            GarageUi::setActive(m->giftImage, false);
            GarageUi::setActive(m->giftClaimText, true);
            GarageUi::setActive(m->giftClaimButton, true);
            GarageUi::setActive(m->closeButton, true);
        });
    }
    GarageUi::report("Gift", "GiftPressed", 1);
}

void GlobalGiftManager::claimButtonPressed() {
    returnValue = true;
    GarageUi::setActive(giftClaimText, false);
    GarageUi::setActive(giftClaimButton, false);
    GarageUi::setActive(closeButton, false);
    GarageUi::setActive(timerPanel, true);
    if (engine::GameObject* panel = at(giftPanels, currentGiftIndex)) panel->setActive(true);
    // rewardOf gives 0 for an index other than 0 and 1; such a claim shows its panel but credits
    // nothing.
    if (const std::int32_t coins = rewardOf(currentGiftIndex); coins > 0) GarageUi::addCoins(coins);
    startTimer = true;
    timerValue = 3;
}

void GlobalGiftManager::closeButtonPressed() {
    returnValue = false;
    cleanupCanvas();
}

void GlobalGiftManager::update() {
    if (!startTimer) return;
    // Written before the subtraction, so the first frame after a claim reads 3s. Rounding is to
    // the nearest second: 2.6 still reads 3s and 2.4 reads 2s.
    if (auto* label = timerText.get())
        label->setText(std::to_string(static_cast<int>(std::lround(std::clamp(timerValue, 0.0f, 6.0f)))) +
                       "s");
    timerValue -= engine::Time::deltaTime();
    if (timerValue <= 0) {
        startTimer = false;
        cleanupCanvas();
    }
}

void GlobalGiftManager::cleanupCanvas() {
    startTimer = false;
    if (auto* label = timerText.get()) label->setText("-");
    GarageUi::setActive(timerPanel, false);
    GarageUi::setActive(giftImage, false);
    if (engine::GameObject* panel = at(giftPanels, currentGiftIndex)) panel->setActive(false);
    GarageUi::setActive(canvas, false);
    GarageUi::setActive(giftClaimText, false);
    GarageUi::setActive(giftClaimButton, false);
    GarageUi::setActive(closeButton, false);
    // the callback may open the overlay again, so it is taken off before it runs
    ReturnFunc answer = std::move(returnAction);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
    returnAction = nullptr;
    // Opening does not reset returnValue, so it is copied and cleared before the callback can
    // start another offer.
    const bool claimed = returnValue;
    returnValue = false;
    if (answer) answer(claimed);
}

} // namespace game
