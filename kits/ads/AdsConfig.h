#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/JsonFwd.h"

namespace kits::ads {

/// The kinds of ad a placement serves.
enum class AdKind {
    Banner,       ///< a strip that stays on screen until hidden
    Interstitial, ///< a full-screen ad between two moments of play
    RewardedVideo ///< a full-screen video the player chooses to watch for a reward
};

/// The configuration name of a kind: "banner", "interstitial" or "rewardedVideo".
std::string_view adKindName(AdKind kind);

/// One configured placement; the game addresses placements by their position in the list.
struct AdPlacement {
    std::string name;             ///< what the placement is for, shown on the ad card
    AdKind kind = AdKind::Banner; ///< what it serves
};

/// Settings of the local mediation service, as shipped in "ads/placements.json" of the data folder.
struct AdsConfig {
    /// Seconds of real time after initialisation, or after its last show, until a placement's
    /// interstitial is ready.
    double interstitialReadySeconds = 4;
    /// Seconds of real time after initialisation, or after its last show, until a placement's
    /// rewarded video is ready.
    double rewardedVideoReadySeconds = 6;
    /// Seconds of real time a full-screen ad stays up unless its close button is pressed first.
    double adCardSeconds = 5;
    /// Frequency cap: seconds of real time after an interstitial went up before the next one may (0: no
    /// cap). Rewarded videos, which the player asks for, are never capped.
    double interstitialIntervalSeconds = 60;
    /// The placements in the order the game numbers them.
    std::vector<AdPlacement> placements;

    /// The path of the shipped configuration inside a data folder.
    static std::filesystem::path pathIn(const std::filesystem::path& dataFolder);
    /// Reads a configuration; a missing member keeps its default, anything malformed is an error result.
    static engine::JsonResult<AdsConfig> parse(std::string_view text);
    /// Reads the shipped configuration of the data folder in use.
    static engine::JsonResult<AdsConfig> loadShipped();
};

} // namespace kits::ads
