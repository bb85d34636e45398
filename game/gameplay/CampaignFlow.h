#pragma once
#include <cstdint>

namespace game {

/// Where a campaign level stands.
enum class CampaignPhase : std::int32_t {
    Briefing,    ///< the level is being told (from the scene's start until its briefing is closed)
    Playing,     ///< the soldiers are out
    Won,         ///< the level is accomplished: the completion (or rate-us) panel
    ReviveOffer, ///< the player went down: the revive offer, play stopped
    Failed,      ///< the level failed: the failure panel, play stopped
};

/// The flow of the campaign's gameplay scene as one phase, with the pause over it, and the one writer of
/// the time scale there: time runs while briefing, playing and won, and stops for the revive offer, the
/// failure and the pause. Owned by the level controller; the phase changes only along the level's ways.
class CampaignFlow {
public:
    /// The phase.
    CampaignPhase phase() const { return phase_; }
    /// Whether the pause panel is up.
    bool paused() const { return paused_; }
    /// Whether the player's form can still go down (briefing or playing, not paused).
    bool inPlay() const { return phase_ == CampaignPhase::Briefing || phase_ == CampaignPhase::Playing; }

    /// The scene starts: briefing, time running.
    void begin();
    /// A briefing panel comes up (the level's, or the accomplished one): time runs while it is read.
    void briefing();
    /// The briefing is closed with soldiers left: play.
    void play();
    /// The level is accomplished.
    void won();
    /// The player went down: the revive offer (false when the player was not in play).
    bool offerRevive();
    /// The revive is taken: play again.
    void revived();
    /// The level failed (false when it had already).
    bool fail();
    /// Pauses or goes on; a pause is refused outside briefing and play. Answers whether it changed.
    bool setPaused(bool paused);
    /// Another scene is about to load: time runs again.
    void leave();

private:
    void apply() const;
    CampaignPhase phase_ = CampaignPhase::Briefing;
    bool paused_ = false;
};

} // namespace game
