#pragma once
#include "engine/core/GameObject.h"
#include "kits/ads/AdsConfig.h"
#include "kits/ads/AdsService.h"

namespace adstest {

/// The eight placements of the game with short, round delays: interstitials ready after 2 s, rewarded
/// videos after 3 s, cards up for 5 s, and no frequency cap.
inline kits::ads::AdsConfig config() {
    using kits::ads::AdKind;
    kits::ads::AdsConfig c;
    c.interstitialReadySeconds = 2;
    c.rewardedVideoReadySeconds = 3;
    c.adCardSeconds = 5;
    c.interstitialIntervalSeconds = 0;
    c.placements = {{"Menu banner", AdKind::Banner},           {"Main menu", AdKind::Interstitial},
                    {"Robot selection", AdKind::Interstitial}, {"Bike selection", AdKind::Interstitial},
                    {"Level selection", AdKind::Interstitial}, {"Level start", AdKind::Interstitial},
                    {"Level end", AdKind::Interstitial},       {"Revive", AdKind::RewardedVideo}};
    return c;
}

/// An ads service on its own object, initialised with consent unless asked otherwise.
inline kits::ads::AdsService* place(kits::ads::AdsConfig c = config(), bool initialise = true) {
    auto* service =
        engine::GameObject::create("AdsService")->addComponent<kits::ads::AdsService>(std::move(c));
    if (initialise) service->initialize(true);
    return service;
}

} // namespace adstest
