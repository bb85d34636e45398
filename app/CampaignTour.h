#pragma once
#include <ostream>

namespace app {

class GameApp;

/// The road a new player takes through the campaign, played without a window and told in plain words:
/// the consent panel, the menu, robot, bike and the first level, its briefing, its soldiers down, the
/// level won and the save that opens the next one, and back to the menu. The run command plays it on a
/// machine without a display, so that a first start there shows that the game works.
class CampaignTour {
public:
    /// A tour of `game` (running headless on the campaign's first scene) told on `out`.
    CampaignTour(GameApp& game, std::ostream& out) : game_(game), out_(out) {}
    /// Plays the road; answers 0 when every step came out as a player would see it, 1 when one did not
    /// (the step and what was found are told).
    int run();

private:
    GameApp& game_;
    std::ostream& out_;
};

} // namespace app
