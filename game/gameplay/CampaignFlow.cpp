/*
 * Keeps a campaign level's phase and pause flag, and derives the time scale from them. Each change
 * of either ends in `apply`, except `leave`, which sets the scale itself.
 */
#include "game/gameplay/CampaignFlow.h"

#include "engine/core/Time.h"

namespace game {

void CampaignFlow::begin() {
    phase_ = CampaignPhase::Briefing;
    paused_ = false;
    apply();
}

void CampaignFlow::briefing() {
    // After a win the phase stays `Won`, so reading a briefing then does not reopen the level.
    if (phase_ == CampaignPhase::Playing) phase_ = CampaignPhase::Briefing;
    paused_ = false;
    apply();
}

void CampaignFlow::play() {
    if (phase_ == CampaignPhase::Briefing) phase_ = CampaignPhase::Playing;
    apply();
}

void CampaignFlow::won() {
    phase_ = CampaignPhase::Won;
    paused_ = false;
    apply();
}

bool CampaignFlow::offerRevive() {
    if (!inPlay()) return false;
    phase_ = CampaignPhase::ReviveOffer;
    paused_ = false;
    apply();
    return true;
}

void CampaignFlow::revived() {
    if (phase_ == CampaignPhase::ReviveOffer) phase_ = CampaignPhase::Playing;
    apply();
}

bool CampaignFlow::fail() {
    if (phase_ == CampaignPhase::Failed) return false;
    phase_ = CampaignPhase::Failed;
    paused_ = false;
    apply();
    return true;
}

bool CampaignFlow::setPaused(bool paused) {
    // Resuming is accepted in any phase, pausing only while briefing or playing.
    if (paused == paused_ || (paused && !inPlay())) return false;
    paused_ = paused;
    apply();
    return true;
}

void CampaignFlow::leave() {
    paused_ = false;
    // Set directly because `apply` would keep time stopped after a failure.
    engine::Time::setTimeScale(1.f);
}

void CampaignFlow::apply() const {
    const bool stopped = paused_ || phase_ == CampaignPhase::ReviveOffer || phase_ == CampaignPhase::Failed;
    engine::Time::setTimeScale(stopped ? 0.f : 1.f);
}

} // namespace game
