/*
 * Reads the ad placement settings from JSON and refuses timings the service could not work with.
 * Loading builds the path, reads the text and passes it to the parser, which hands the JSON to the
 * field lists and kind converters below and then checks the numbers. Failures to read the file or
 * accept the numbers come back as a result without a value but with an error text.
 */
#include "kits/ads/AdsConfig.h"

#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"

namespace kits::ads {

std::string_view adKindName(AdKind kind) {
    switch (kind) {
    case AdKind::Banner:
        return "banner";
    case AdKind::Interstitial:
        return "interstitial";
    case AdKind::RewardedVideo:
        return "rewardedVideo";
    }
    return "banner";
}

void to_json(engine::Json::Value& json, const AdKind& kind) {
    json = std::string(adKindName(kind));
}

// Matches against adKindName, so reading and writing share one spelling. The match is exact:
// "banner" is accepted, "Banner" throws. A new kind must join this list as well as the switch.
void from_json(const engine::Json::Value& json, AdKind& kind) {
    const std::string name = json.get<std::string>();
    for (AdKind k : {AdKind::Banner, AdKind::Interstitial, AdKind::RewardedVideo}) {
        if (adKindName(k) == name) {
            kind = k;
            return;
        }
    }
    throw engine::JsonError("unknown ad kind \"" + name + "\"");
}

IP_JSON_FIELDS(AdPlacement, name, kind)
IP_JSON_FIELDS(AdsConfig, interstitialReadySeconds, rewardedVideoReadySeconds, adCardSeconds,
               interstitialIntervalSeconds, placements)

std::filesystem::path AdsConfig::pathIn(const std::filesystem::path& dataFolder) {
    return dataFolder / "ads" / "placements.json";
}

engine::JsonResult<AdsConfig> AdsConfig::parse(std::string_view text) {
    auto result = engine::Json::read<AdsConfig>(text);
    if (!result) return result;
    const AdsConfig& c = *result;
    // Zero is allowed for the delays (ready at once) and the interval (no cap), but not for the
    // card, which would be due to close the moment it went up.
    if (c.interstitialReadySeconds < 0 || c.rewardedVideoReadySeconds < 0 || c.adCardSeconds <= 0 ||
        c.interstitialIntervalSeconds < 0) {
        return {std::nullopt, "the ready delays and the interstitials' interval must not be negative and the "
                              "ad card must stay up a while"};
    }
    return result;
}

engine::JsonResult<AdsConfig> AdsConfig::loadShipped() {
    const auto path = pathIn(engine::Application::dataPath());
    auto text = engine::Files::readText(path);
    if (!text) return {std::nullopt, path.string() + ": " + text.error};
    auto config = parse(*text);
    if (!config) config.error = path.string() + ": " + config.error;
    return config;
}

} // namespace kits::ads
