#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "game/core/Singleton.h"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
} // namespace engine

namespace game {

/// The free-coins overlay: a gift box grows onto the screen, the player claims it or closes it; a claim
/// shows the gift's panel, pays its coins at once and closes the overlay after a three-second countdown.
/// The opener learns through its callback whether the gift was claimed. Survives scene loads.
class GlobalGiftManager : public Singleton<GlobalGiftManager> {
public:
    /// The opener's callback: true when the gift was claimed.
    using ReturnFunc = std::function<void(bool)>;

    /// The overlay.
    engine::Ref<engine::GameObject> canvas;
    /// The gift box that grows in.
    engine::Ref<engine::GameObject> giftImage;
    /// One panel per gift kind, by gift index.
    std::vector<engine::Ref<engine::GameObject>> giftPanels;
    /// The "claim your gift" line.
    engine::Ref<engine::GameObject> giftClaimText;
    /// The claim button.
    engine::Ref<engine::GameObject> giftClaimButton;
    /// The close button.
    engine::Ref<engine::GameObject> closeButton;
    /// The countdown's panel.
    engine::Ref<engine::GameObject> timerPanel;
    /// The countdown ("3s", "2s", ...).
    engine::Ref<engine::ui::Text> timerText;

    /// The coins gift `giftIndex` pays: 100 for gift 0, 500 for gift 1, none for the others.
    static std::int32_t rewardOf(int giftIndex);

    /// Opens the overlay on gift `giftIndex`, or on a uniformly chosen gift panel when `randomGift`.
    void initGiftSystemAndGiveGift(int giftIndex, bool randomGift, ReturnFunc returnFunc);
    /// Claims: shows the gift's panel, pays it and starts the countdown.
    void claimButtonPressed();
    /// Closes without a claim.
    void closeButtonPressed();
    /// Closes the overlay and answers the opener.
    void cleanupCanvas();

    /// The gift being given.
    int currentGift() const { return currentGiftIndex; }
    /// Whether the closing countdown runs.
    bool isCountingDown() const { return startTimer; }

protected:
    void update() override;
    void OnApplicationQuitCallback() override {}
    void OnEnableCallback() override {}

private:
    int currentGiftIndex = 0;
    bool startTimer = false;
    float timerValue = 3;
    bool returnValue = false;
    ReturnFunc returnAction;
};

} // namespace game
