/*
 * Simulates an ad service: it decides whether a requested ad may go up, freezes the game behind a
 * full-screen one and journals the outcome. Placement requests pass validPlacement, full-screen
 * ones also ready, and end in record. The shown ad is the shared state: showFullScreen sets it,
 * and closeAd clears it, whether called from the overlay's button or by expireAd, which runs in
 * each update and before full-screen shows and availability queries. Placement requests are
 * refused until initialize has run, since it fills the ready times. Deadlines use real time
 * because scaled time stands still while an ad is up.
 */
#include "kits/ads/AdsService.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/core/ClassWide.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "kits/ads/AdOverlay.h"

namespace kits::ads {

AdsService::AdsService() = default;

AdsService::AdsService(AdsConfig config) : config_(std::move(config)), configured_(true) {}

// Defined here, where AdOverlay is a complete type, because the header only forward-declares it
// and the unique_ptr member needs the full type to delete it.
AdsService::~AdsService() = default;

AdsService* AdsService::instance() {
    return engine::classWideInstance<AdsService>().get();
}

void AdsService::awake() {
    auto& current = engine::classWideInstance<AdsService>();
    // A duplicate leaves before it builds an overlay or reads the configuration, so its overlay
    // stays null.
    if (current && current.get() != this) {
        engine::Log::warning("Ads: a second ads service was removed; the first one stays in use");
        engine::destroy(this);
        return;
    }
    current = this;
    engine::dontDestroyOnLoad(gameObject());
    overlay_ = std::make_unique<AdOverlay>(*this);
    if (!configured_) {
        auto shipped = AdsConfig::loadShipped();
        if (shipped) {
            config_ = std::move(*shipped);
        } else {
            // The configuration then keeps its defaults, whose placement list is empty, so every
            // placement number is refused later on.
            engine::Log::error("Ads: the placement configuration could not be read (" + shipped.error +
                               "); no ads will be shown");
        }
        configured_ = true;
    }
}

// The identity check keeps a removed duplicate from unregistering the service in use. Releasing
// the game matters when the service goes while an ad is up, as the pause would otherwise outlive
// it.
void AdsService::onDestroy() {
    auto& current = engine::classWideInstance<AdsService>();
    if (current.get() == this) current.reset();
    releaseGame();
    overlay_.reset();
}

void AdsService::update() {
    const double now = engine::Time::realtimeSinceStartup();
    // Expiring first means the countdown is only set for an ad with time left, so rounding up
    // never shows 0: with 1.2 seconds left it reads 2.
    expireAd(now);
    if (shown_ && overlay_) overlay_->setSecondsLeft(static_cast<int>(std::ceil(shown_->closesAt - now)));
}

void AdsService::initialize(bool userConsent) {
    const double now = engine::Time::realtimeSinceStartup();
    if (initialized_) {
        engine::Log::warning("Ads: the service is already initialised");
        return;
    }
    initialized_ = true;
    personalized_ = userConsent;
    // Ready times run parallel to the configured placements and get their size here, so the
    // configuration has to be in place before this call.
    readyAt_.assign(config_.placements.size(), now);
    for (std::size_t i = 0; i < config_.placements.size(); ++i)
        readyAt_[i] = now + readyDelay(config_.placements[i].kind);
    record(AdOperation::Initialize, -1, userConsent, now);
    engine::Log::info(userConsent ? "Ads: initialised with the player's consent: personalised ads"
                                  : "Ads: initialised without the player's consent: non-personalised ads");
}

double AdsService::readyDelay(AdKind kind) const {
    return kind == AdKind::RewardedVideo ? config_.rewardedVideoReadySeconds
                                         : config_.interstitialReadySeconds;
}

// Checks run from general to specific, and each refusal logs its own reason. The range check must
// precede the list access, and callers rely on it before they call ready, which indexes unchecked.
bool AdsService::validPlacement(int placement, AdKind kind, std::string_view request) const {
    if (!initialized_) {
        engine::Log::warning(std::string("Ads: ") + std::string(request) +
                             " before the service was initialised");
        return false;
    }
    if (placement < 0 || static_cast<std::size_t>(placement) >= config_.placements.size()) {
        engine::Log::warning("Ads: " + std::string(request) + ": placement " + std::to_string(placement) +
                             " is not configured");
        return false;
    }
    const AdPlacement& p = config_.placements[static_cast<std::size_t>(placement)];
    if (p.kind != kind) {
        engine::Log::warning("Ads: " + std::string(request) + ": placement " + std::to_string(placement) +
                             " (" + p.name + ") serves " + std::string(adKindName(p.kind)) + " ads");
        return false;
    }
    return true;
}

// False while any full-screen ad is up. The interstitial cap is shared by all placements: with one
// shown at 100 s and an interval of 60, every interstitial waits until 160 s, even if its own
// delay ended at 104 s. Rewarded videos neither obey the cap nor start it.
bool AdsService::ready(int placement, double now) const {
    if (shown_ || now < readyAt_[static_cast<std::size_t>(placement)]) return false;
    const bool capped =
        config_.placements[static_cast<std::size_t>(placement)].kind == AdKind::Interstitial &&
        lastInterstitial_ && now < *lastInterstitial_ + config_.interstitialIntervalSeconds;
    return !capped;
}

// The stored pause handle doubles as the flag that the game is held, so holding twice takes one
// pause and releasing without a hold does nothing.
void AdsService::holdGame() {
    if (timePause_) return;
    timePause_ = engine::Time::beginPause();
    engine::Audio::pauseAll();
    engine::Input::releaseAll(); // a key held when the ad came up would still be down after it
}

void AdsService::releaseGame() {
    if (!timePause_) return;
    engine::Time::endPause(*timePause_);
    timePause_.reset();
    engine::Audio::resumeAll();
}

void AdsService::expireAd(double now) {
    if (shown_ && now >= shown_->closesAt) closeAd();
}

void AdsService::closeAd() {
    if (!shown_) return;
    // Copied out because the journal entry still needs the number after the shown ad is cleared.
    // With no ad up, nothing is journaled.
    const int placement = shown_->placement;
    shown_.reset();
    if (overlay_) overlay_->hideCard();
    releaseGame();
    record(AdOperation::CloseAd, placement, true, engine::Time::realtimeSinceStartup());
}

void AdsService::showBanner(int placement) {
    const bool ok = validPlacement(placement, AdKind::Banner, "show banner");
    // A refused request leaves a banner that is already up in place, and an accepted one replaces
    // it. Banners have no ready time to wait for.
    if (ok) {
        banner_ = placement;
        if (overlay_) overlay_->showBanner(config_.placements[static_cast<std::size_t>(placement)].name);
    }
    record(AdOperation::ShowBanner, placement, ok, engine::Time::realtimeSinceStartup());
}

void AdsService::hideBanner() {
    const bool wasUp = banner_.has_value();
    banner_.reset();
    if (overlay_) overlay_->hideBanner();
    record(AdOperation::HideBanner, -1, wasUp, engine::Time::realtimeSinceStartup());
}

void AdsService::showFullScreen(AdOperation operation, AdKind kind, int placement) {
    const double now = engine::Time::realtimeSinceStartup();
    // Closes an ad whose time ran out since the last update, so it cannot block this request and
    // its closing is journaled before the new show.
    expireAd(now);
    const char* request = kind == AdKind::RewardedVideo ? "show rewarded video" : "show interstitial";
    const bool ok = validPlacement(placement, kind, request) && ready(placement, now);
    if (ok) {
        shown_ = ShownAd{kind, placement, now, now + config_.adCardSeconds};
        // The next delay counts from when this ad goes up, not from when it closes: shown at 100 s
        // with a delay of 6, the placement is ready again from 106 s.
        readyAt_[static_cast<std::size_t>(placement)] = now + readyDelay(kind);
        if (kind == AdKind::Interstitial) lastInterstitial_ = now;
        holdGame();
        if (overlay_) {
            overlay_->showCard(kind == AdKind::RewardedVideo ? "Rewarded video" : "Advertisement",
                               config_.placements[static_cast<std::size_t>(placement)].name);
            overlay_->setSecondsLeft(static_cast<int>(std::ceil(config_.adCardSeconds)));
        }
    }
    record(operation, placement, ok, now);
}

void AdsService::showInterstitial(int placement) {
    showFullScreen(AdOperation::ShowInterstitial, AdKind::Interstitial, placement);
}

void AdsService::showRewardedVideo(int placement) {
    showFullScreen(AdOperation::ShowRewardedVideo, AdKind::RewardedVideo, placement);
}

// Asking is not free of effects: it may close an overdue ad, and the question itself is journaled
// and counted.
bool AdsService::isInterstitialAvailable(int placement) {
    const double now = engine::Time::realtimeSinceStartup();
    expireAd(now);
    const bool ok =
        validPlacement(placement, AdKind::Interstitial, "interstitial available") && ready(placement, now);
    record(AdOperation::InterstitialAvailable, placement, ok, now);
    return ok;
}

bool AdsService::isRewardedVideoAvailable(int placement) {
    const double now = engine::Time::realtimeSinceStartup();
    expireAd(now);
    const bool ok =
        validPlacement(placement, AdKind::RewardedVideo, "rewarded video available") && ready(placement, now);
    record(AdOperation::RewardedVideoAvailable, placement, ok, now);
    return ok;
}

void AdsService::loadRewardedVideo(int placement) {
    // Loading starts by itself at initialisation and after every show, so a request only confirms it.
    const bool ok = validPlacement(placement, AdKind::RewardedVideo, "load rewarded video");
    record(AdOperation::LoadRewardedVideo, placement, ok, engine::Time::realtimeSinceStartup());
}

// The tally is kept apart from the journal so that counts survive trimming. A key seen for the
// first time starts at zero for both numbers, and the second grows only when the result is true.
void AdsService::record(AdOperation operation, int placement, bool result, double now) {
    journal_.push_back({operation, placement, result, now});
    auto& [asked, shown] = tally_[{operation, placement}];
    ++asked;
    if (result) ++shown;
    setJournalLimit(limit_);
}

// A limit of 0 is raised to 1. Lowering it to 3 with 10 lines held drops the 7 oldest at once and
// adds 7 to the dropped count.
void AdsService::setJournalLimit(std::size_t limit) {
    limit_ = std::max<std::size_t>(limit, 1);
    while (journal_.size() > limit_) {
        journal_.pop_front();
        ++dropped_;
    }
}

void AdsService::clearJournal() {
    journal_.clear();
    tally_.clear();
    dropped_ = 0;
}

// Any negative placement sums over all placements, including requests journaled under -1 such as
// initialising or hiding the banner.
int AdsService::count(AdOperation operation, int placement) const {
    int n = 0;
    for (const auto& [key, counts] : tally_)
        if (key.first == operation && (placement < 0 || key.second == placement)) n += counts.first;
    return n;
}

int AdsService::shown(AdOperation operation, int placement) const {
    int n = 0;
    for (const auto& [key, counts] : tally_)
        if (key.first == operation && (placement < 0 || key.second == placement)) n += counts.second;
    return n;
}

} // namespace kits::ads
