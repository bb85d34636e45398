#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace kits::ads {

class AdsService;

/// What the ads service puts on screen: a full-screen ad card with a close button ("closeAd") and a
/// banner strip along the bottom edge. Both are canvases of their own above every game canvas; they are
/// drawn when a renderer exists and are plain objects otherwise.
class AdOverlay {
public:
    /// Drawing order of the ad canvases, above the game's.
    static constexpr int kSortingOrder = 30000;

    /// Builds the (hidden) card and banner; the close button calls the service's `closeAd`.
    explicit AdOverlay(AdsService& service);
    AdOverlay(const AdOverlay&) = delete;
    AdOverlay& operator=(const AdOverlay&) = delete;
    /// Removes the card and the banner.
    ~AdOverlay();

    /// Puts the card up with a heading and the placement's name.
    void showCard(const std::string& heading, const std::string& placementName);
    /// Sets the card's "closes in" count, in whole seconds.
    void setSecondsLeft(int seconds);
    /// Takes the card down.
    void hideCard();
    /// Shows the banner strip for a placement.
    void showBanner(const std::string& placementName);
    /// Hides the banner strip.
    void hideBanner();

    /// The card's root object.
    engine::GameObject* card() const { return card_.get(); }
    /// The banner's root object.
    engine::GameObject* banner() const { return banner_.get(); }

private:
    engine::Ref<engine::GameObject> card_;
    engine::Ref<engine::GameObject> banner_;
    engine::Ref<engine::ui::Text> heading_;
    engine::Ref<engine::ui::Text> details_;
    engine::Ref<engine::ui::Text> countdown_;
    engine::Ref<engine::ui::Text> bannerText_;
    int secondsShown_ = -1;
};

} // namespace kits::ads
