/*
 * Builds and drives two ad surfaces: a full-screen card with a countdown and a close button, and a
 * banner strip at the foot of the screen. The constructor creates both object trees once and
 * leaves them inactive; the show and hide methods then just set texts and toggle the roots.
 * Pressing close goes to the ads service, not to hideCard, so the service decides what closing
 * means. The members are references that may turn null if the objects are destroyed elsewhere,
 * hence the checks before use.
 */
#include "kits/ads/AdOverlay.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Color.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "kits/ads/AdsService.h"

namespace kits::ads {

namespace {

using engine::GameObject;
namespace ui = engine::ui;

GameObject* canvasRoot(const std::string& name) {
    GameObject* root = GameObject::create(name);
    auto* canvas = root->addComponent<ui::Canvas>();
    canvas->setScaleMode(ui::CanvasScaleMode::ScaleWithScreenSize);
    canvas->setReferenceResolution({1280.f, 720.f});
    canvas->setMatchWidthOrHeight(0.5f);
    canvas->setSortingOrder(AdOverlay::kSortingOrder);
    // The overlay is built once and reused, so its roots must outlive scene changes.
    engine::dontDestroyOnLoad(root);
    return root;
}

GameObject* child(GameObject* parent, const std::string& name) {
    GameObject* o = GameObject::create(name);
    o->transform()->setParent(parent->transform(), false);
    o->addComponent<ui::RectTransform>();
    return o;
}

ui::Text* label(GameObject* parent, const std::string& name, int size, ui::TextAnchor alignment) {
    GameObject* o = child(parent, name);
    auto* text = o->addComponent<ui::Text>();
    text->setFontSize(size);
    text->setAlignment(alignment);
    text->setColor(ui::colors::white);
    // Lets presses pass through the text, so that a tap on the "X" reaches the close button
    // beneath it.
    text->setRaycastTarget(false);
    return text;
}

} // namespace

AdOverlay::AdOverlay(AdsService& service) {
    // The click listener holds this reference instead of a raw pointer, so a press after the
    // service is gone does nothing.
    engine::Ref<AdsService> owner(&service);

    GameObject* card = canvasRoot("AdCard");
    GameObject* shade = child(card, "background");
    shade->getComponent<ui::RectTransform>()->stretch();
    // covers the game so that nothing underneath can be pressed while the ad is up
    shade->addComponent<ui::Image>()->setColor({0.05f, 0.06f, 0.1f, 0.94f});

    auto* heading = label(card, "heading", 56, ui::TextAnchor::MiddleCenter);
    heading->rectTransform()->place({0.5f, 0.62f}, {1000.f, 90.f});
    auto* details = label(card, "details", 30, ui::TextAnchor::MiddleCenter);
    details->rectTransform()->place({0.5f, 0.48f}, {1000.f, 60.f});
    auto* countdown = label(card, "countdown", 24, ui::TextAnchor::MiddleCenter);
    countdown->rectTransform()->place({0.5f, 0.3f}, {600.f, 40.f});

    GameObject* close = child(card, "closeAd");
    close->getComponent<ui::RectTransform>()->place({1.f, 1.f}, {72.f, 72.f}, {-56.f, -56.f});
    auto* closeImage = close->addComponent<ui::Image>();
    closeImage->setColor({0.25f, 0.25f, 0.3f, 1.f});
    auto* button = close->addComponent<ui::Button>();
    button->setTargetGraphic(closeImage);
    button->onClick().addListener([owner] {
        if (owner) owner->closeAd();
    });
    // keys and pads answer the card alone: Enter, Escape, "A" and "B" close it
    auto* keys = card->addComponent<ui::FocusNavigator>();
    // Confirm keys press the focused button and cancel keys go through cancelButtons; with the
    // same button in both, either kind closes the card.
    keys->firstSelected = button;
    keys->cancelButtons = {button};
    auto* cross = label(close, "label", 40, ui::TextAnchor::MiddleCenter);
    cross->rectTransform()->stretch();
    cross->setText("X");

    GameObject* banner = canvasRoot("AdBanner");
    GameObject* strip = child(banner, "background");
    // Anchor and pivot both lie at the bottom centre, so the strip stands on the screen's lower
    // edge and reaches 90 reference units up.
    strip->getComponent<ui::RectTransform>()->place({0.5f, 0.f}, {728.f, 90.f}, {0.f, 0.f}, {0.5f, 0.f});
    strip->addComponent<ui::Image>()->setColor({0.95f, 0.95f, 0.9f, 1.f});
    auto* bannerText = label(strip, "label", 26, ui::TextAnchor::MiddleCenter);
    bannerText->rectTransform()->stretch();
    bannerText->setColor({0.1f, 0.1f, 0.15f, 1.f});

    // Deactivated once both trees are complete, so nothing shows until the first showCard or
    // showBanner.
    card->setActive(false);
    banner->setActive(false);
    card_ = card;
    banner_ = banner;
    heading_ = heading;
    details_ = details;
    countdown_ = countdown;
    bannerText_ = bannerText;
}

AdOverlay::~AdOverlay() {
    // At shutdown the world may be gone before this object, and then there is nothing left to
    // destroy the roots in.
    if (!engine::World::current()) return;
    if (card_) engine::destroy(card_.get());
    if (banner_) engine::destroy(banner_.get());
}

void AdOverlay::showCard(const std::string& heading, const std::string& placementName) {
    if (!card_) return;
    if (heading_) heading_->setText(heading);
    if (details_) details_->setText(placementName);
    // No real countdown value equals -1, so the next setSecondsLeft writes its text even if the
    // previous card ended on the same number.
    secondsShown_ = -1;
    card_->setActive(true);
}

void AdOverlay::setSecondsLeft(int seconds) {
    // Skips the text update while the whole second is unchanged, so it can be called every frame:
    // 5, 5, 4 sets the label twice.
    if (seconds == secondsShown_ || !countdown_) return;
    secondsShown_ = seconds;
    countdown_->setText("Closes in " + std::to_string(seconds));
}

void AdOverlay::hideCard() {
    if (card_) card_->setActive(false);
}

void AdOverlay::showBanner(const std::string& placementName) {
    if (!banner_) return;
    if (bannerText_) bannerText_->setText("Advertisement: " + placementName);
    banner_->setActive(true);
}

void AdOverlay::hideBanner() {
    if (banner_) banner_->setActive(false);
}

} // namespace kits::ads
