#pragma once
#include <cstdint>

#include "engine/core/Component.h"

namespace game {

/// The garage's shop overlay, shown over the panel that was up: a free coin gift, a coin pack paid for by
/// watching a rewarded video of the local ads service (no real money anywhere), and two close buttons
/// back to the welcome panel.
class ShopPanelHandler : public engine::Behaviour {
public:
    /// The ads placement of the shop's rewarded video (a setting).
    int rewardedPlacement = 8;
    /// Coins granted when that video has been watched to its end (a setting).
    std::int32_t videoCoins = 300;

    /// Opening step: hides the top bar's back button.
    void panelEnabled();
    /// Closes the shop back to the welcome panel.
    void noThanksButtonPressed();
    /// Closes the shop back to the welcome panel.
    void doneButtonPressed();
    /// The gift button: opens the coin gift (not a random one).
    void doubleOrNothingButtonPressed();
    /// The coin pack: plays the rewarded video if one is ready (the coins follow when it closes), else
    /// says that none is ready yet.
    void watchVideoButtonPressed();
    /// Whether a video of the shop is on screen and its coins are still to come.
    bool isWaitingForVideo() const { return waitingForVideo_; }

protected:
    void onEnable() override;
    void update() override;

private:
    void close();
    bool waitingForVideo_ = false;
};

} // namespace game
