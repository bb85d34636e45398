#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "kits/ads/AdsConfig.h"

namespace kits::ads {

class AdOverlay;

/// The requests the service answers, as written to its journal.
enum class AdOperation {
    Initialize,             ///< initialisation; `result` is the player's consent
    ShowBanner,             ///< show the banner of a placement
    HideBanner,             ///< hide the banner
    ShowInterstitial,       ///< show the interstitial of a placement
    InterstitialAvailable,  ///< ask whether an interstitial can be shown now
    RewardedVideoAvailable, ///< ask whether a rewarded video can be shown now
    LoadRewardedVideo,      ///< ask for a rewarded video to be loaded
    ShowRewardedVideo,      ///< show the rewarded video of a placement
    CloseAd                 ///< the full-screen ad was closed (timed out or close button)
};

/// One journal line: a request and what came of it.
struct AdCall {
    AdOperation operation = AdOperation::Initialize; ///< what was asked
    int placement = -1;                              ///< the placement number, -1 when the request has none
    bool result = false; ///< shows: whether an ad went up; queries: the answer; loads: whether accepted
    double realtime = 0; ///< real seconds since start-up when it was asked
};

/// The full-screen ad on screen now.
struct ShownAd {
    AdKind kind = AdKind::Interstitial; ///< interstitial or rewarded video
    int placement = -1;                 ///< whose ad it is
    double shownAt = 0;                 ///< real seconds since start-up when it went up
    double closesAt = 0;                ///< when it closes on its own
};

/// A local ads mediation service. It is initialised once with the player's consent, serves the placements
/// of its configuration (by number), makes each interstitial and rewarded video ready a few seconds of real
/// time after initialisation or after that placement's last show, and puts a full-screen ad card over the
/// game that closes on its own or from its close button. Like a phone's ad activity the card pauses the
/// game while it is up: scaled time stops (whatever the game sets meanwhile takes effect when it closes),
/// every sound pauses, held keys are let go and the game's controls read nothing; the keys and pads answer
/// the card alone. Interstitials are capped to one per `interstitialIntervalSeconds`. Every request is
/// written to a journal that tests read. The first service is the one in use and survives scene loads.
class AdsService : public engine::Behaviour {
public:
    /// Most journal lines kept unless told otherwise; older ones are dropped (and counted).
    static constexpr std::size_t kJournalLimit = 4096;

    /// A service that reads the shipped configuration when it is created.
    AdsService();
    /// A service with the given configuration.
    explicit AdsService(AdsConfig config);
    ~AdsService() override;

    /// The service in use, or none when the game runs without one.
    static AdsService* instance();

    /// Starts the service; personalised ads only with the player's consent. Only the first call counts.
    void initialize(bool userConsent);
    /// Whether `initialize` has been called.
    bool isInitialized() const { return initialized_; }
    /// Whether ads are personalised (the player consented).
    bool isPersonalized() const { return personalized_; }

    /// Shows the banner of a banner placement; it stays until hidden.
    void showBanner(int placement);
    /// Removes the banner.
    void hideBanner();
    /// The placement whose banner is up, if any.
    std::optional<int> bannerPlacement() const { return banner_; }

    /// Shows an interstitial over the game if one is ready for the placement, else nothing. Returns at once.
    void showInterstitial(int placement);
    /// Whether an interstitial of the placement can be shown now.
    bool isInterstitialAvailable(int placement);
    /// Whether a rewarded video of the placement can be shown now.
    bool isRewardedVideoAvailable(int placement);
    /// Asks for a rewarded video of the placement; one is always loading or ready after initialisation.
    void loadRewardedVideo(int placement);
    /// Shows the rewarded video of the placement if one is ready, else nothing. Returns at once.
    void showRewardedVideo(int placement);

    /// The full-screen ad on screen, if any.
    std::optional<ShownAd> shownAd() const { return shown_; }
    /// The card and banner objects (none before the service is created).
    AdOverlay* overlay() const { return overlay_.get(); }
    /// Closes the full-screen ad (what its close button does).
    void closeAd();

    /// The configuration in use.
    const AdsConfig& config() const { return config_; }
    /// The most recent requests (at most `journalLimit()`), oldest first.
    const std::deque<AdCall>& journal() const { return journal_; }
    /// How many requests had this operation (and placement, unless -1) since the start or the last
    /// `clearJournal`, including those that have left the journal.
    int count(AdOperation operation, int placement = -1) const;
    /// How many full-screen ads or banners went up for this operation (and placement, unless -1), counted
    /// like `count`.
    int shown(AdOperation operation, int placement = -1) const;
    /// How many requests have left the journal to keep it within its limit.
    std::size_t droppedCalls() const { return dropped_; }
    /// How many requests the journal keeps.
    std::size_t journalLimit() const { return limit_; }
    /// Keeps at most `limit` requests (at least 1); older ones leave at once.
    void setJournalLimit(std::size_t limit);
    /// Forgets the journal and the counts.
    void clearJournal();

protected:
    /// Reads the configuration (unless given), registers the service and keeps it across scene loads.
    void awake() override;
    /// Closes the ad card when its time is up.
    void update() override;
    /// Forgets the registration and lets go of the game if an ad was up.
    void onDestroy() override;

private:
    bool validPlacement(int placement, AdKind kind, std::string_view request) const;
    bool ready(int placement, double now) const;
    void showFullScreen(AdOperation operation, AdKind kind, int placement);
    void expireAd(double now);
    void record(AdOperation operation, int placement, bool result, double now);
    double readyDelay(AdKind kind) const;
    void holdGame();
    void releaseGame();

    AdsConfig config_;
    bool configured_ = false;
    bool initialized_ = false;
    bool personalized_ = false;
    std::vector<double> readyAt_; // per placement, real seconds
    std::optional<int> banner_;
    std::optional<ShownAd> shown_;
    std::optional<double> lastInterstitial_; // real seconds the last interstitial went up
    std::optional<std::uint64_t> timePause_; // the pause of the game's clocks while an ad is up
    std::deque<AdCall> journal_;
    // per {operation, placement} over the whole run: {requests, shows}
    std::map<std::pair<AdOperation, int>, std::pair<int, int>> tally_;
    std::size_t limit_ = kJournalLimit;
    std::size_t dropped_ = 0;
    std::unique_ptr<AdOverlay> overlay_; // the card and banner on screen
};

} // namespace kits::ads
