#pragma once
#include <string>

namespace engine {
class GameObject;
}

namespace content::promo {

/// Where the promotion's archive and store links come from. The shipped game has no content host: the
/// promotion stays hidden until pictures were downloaded (the app's `--promo-host` gives it one).
struct PromotionSettings {
    std::string contentHost;                                 ///< archive host address; empty: none
    std::string storeDetailsPrefix = "market://details?id="; ///< store page address before the identifier
};

/// The settings every promotion built from now on uses.
void setPromotionSettings(PromotionSettings settings);
/// The settings in use.
const PromotionSettings& promotionSettings();

/// Adds the promotion button to a main menu screen: a card in the screen's lower right corner that shows
/// a downloaded picture and opens the promoted app's store page, visible while the screen is and once a
/// picture is ready. Also makes the downloader (kept across scene loads) the first time it is called.
/// Answers the button's holder object ("CPPlugin").
engine::GameObject* addCrossPromotion(engine::GameObject* parent);

} // namespace content::promo
