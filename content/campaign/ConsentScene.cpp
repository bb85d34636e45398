/*
 * Builds the consent screen in code: a full-screen backdrop, a terms panel with its answer and
 * close buttons, and a privacy button outside the panel. One `UserConsentManager` on the canvas
 * root receives every click and is handed the objects it needs to show, hide or update. The scene
 * entry point first creates the ads and analytics objects and a camera, then the interface.
 */
#include "content/campaign/ConsentScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frontend/UserConsentManager.h"
#include "game/services/CustomAdsManager.h"
#include "game/services/ZunAnalyticsManager.h"
#include "game/ui_framework/UiLook.h"
#include "kits/ads/AdsService.h"

namespace content::campaign {

using engine::GameObject;
using game::TextStyles;
using game::UiLook;
namespace ui = engine::ui;

// Adjacent literals join into one string, so the space that ends a piece is part of the text:
// without it "on " and "this" would run together. Each "\n\n" starts a new paragraph, three in
// all.
const char* const kTermsText =
    "Iron Precinct shows ads between screens. They come from an ads service that runs inside the game on "
    "this device.\n\n"
    "If you agree, that service may choose the ads it shows from what you do in the game (the screens you "
    "open and the levels you play). If you say no, it shows the same ads to everyone and keeps nothing "
    "about your play.\n\n"
    "Either way, nothing leaves this device: your answer, your progress and the game's usage statistics "
    "are stored here and nowhere else, and you can read this text again from the privacy button in the "
    "menus.";

namespace {

// `Handler` is a pointer to a member function of the manager. The button is returned so that a
// call can wrap its creation and still keep the result.
template <class Handler>
ui::Button* wire(ui::Button* button, engine::Ref<game::UserConsentManager> manager, Handler handler) {
    // The lambda holds a `Ref`, not a raw pointer, and asks it for the manager at each click; when
    // it gives null the click does nothing.
    button->onClick().addListener([manager, handler] {
        if (auto* m = manager.get()) (m->*handler)();
    });
    return button;
}

// Sizes and offsets in this screen are in units of a 1280 by 720 reference, so the 1280-wide
// stripe spans the full reference width.
ui::Canvas* canvasOn(GameObject* o, int order) {
    auto* canvas = o->addComponent<ui::Canvas>();
    canvas->setScaleMode(ui::CanvasScaleMode::ScaleWithScreenSize);
    canvas->setReferenceResolution({1280, 720});
    canvas->setMatchWidthOrHeight(0.5f);
    canvas->setSortingOrder(order);
    return canvas;
}

} // namespace

GameObject* buildConsentInterface() {
    GameObject* root = GameObject::create("ConsentCanvas");
    canvasOn(root, 20);
    auto* manager = root->addComponent<game::UserConsentManager>();
    engine::Ref<game::UserConsentManager> ref(manager);

    // the backdrop: the title and, once an answer is in, the loading hint
    GameObject* background = GameObject::create("Background");
    background->transform()->setParent(root->transform(), false);
    ui::rectTransformOf(background)->stretch();
    background->addComponent<ui::Image>()->setColor(ui::rgba8(6, 12, 26, 255));
    GameObject* stripe = UiLook::element(background, "stripe", {0.5f, 0.5f}, {1280, 6}, {0, 180});
    stripe->addComponent<ui::Image>()->setColor(UiLook::accentColor);
    GameObject* titleBox = UiLook::element(background, "title", {0.5f, 0.5f}, {1000, 110}, {0, 268});
    auto* title = UiLook::label(titleBox, "gameTitle", "IRON PRECINCT", TextStyles::HeadingStyleA);
    title->setFontSize(78);
    // Lets the 78-point title run past its 1000-unit box instead of wrapping onto a second line.
    title->setHorizontalOverflow(ui::HorizontalWrap::Overflow);
    GameObject* subBox = UiLook::element(background, "subtitle", {0.5f, 0.5f}, {1000, 40}, {0, 212});
    UiLook::label(subBox, "tagline", "Robot. Motorbike. Flying bike. One city to clean up.",
                  TextStyles::ContentStyleA);
    GameObject* hintBox = UiLook::element(background, "loadingHintBox", {0.5f, 0}, {700, 50}, {0, 70});
    auto* hint = UiLook::label(hintBox, "loadingHint", "Loading the city.", TextStyles::HeadingStyleC);
    // Only the label is switched off, not its box, so activating the label's own object is enough
    // to show it.
    hint->gameObject()->setActive(false);

    // the terms panel
    GameObject* panel = UiLook::element(root, "TermsPanel", {0.5f, 0.5f}, {920, 470}, {0, -60});
    UiLook::panelBackground(panel);
    GameObject* heading = UiLook::element(panel, "headingBox", {0.5f, 1}, {880, 56}, {0, -36});
    UiLook::label(heading, "heading", "Terms and privacy", TextStyles::HeadingStyleB);
    GameObject* body = UiLook::element(panel, "termsBox", {0.5f, 0.5f}, {860, 280}, {0, 20});
    auto* terms =
        UiLook::label(body, "termsText", kTermsText, TextStyles::ContentStyleA, ui::TextAnchor::UpperLeft);
    terms->setFontSize(20);

    // Both answers share this parent, so one switch hides or shows the pair. Inside it the buttons
    // are 300 wide and their positions 340 apart (-170 and 170), which leaves a gap of 40.
    GameObject* answers = UiLook::element(panel, "answerButtons", {0.5f, 0}, {880, 80}, {0, 56});
    auto* yes = wire(UiLook::button(answers, "OnClickYes", "I agree", {0.5f, 0.5f}, {300, 64}, {170, 0},
                                    UiLook::confirmColor, "yesCaption"),
                     ref, &game::UserConsentManager::OnClickYes);
    wire(UiLook::button(answers, "OnClickNo", "No, thanks", {0.5f, 0.5f}, {300, 64}, {-170, 0},
                        UiLook::cancelColor, "noCaption"),
         ref, &game::UserConsentManager::OnClickNo);
    // Has the same anchor and offset as the answer row, so the two would overlap if shown
    // together; the manager gets each separately.
    auto* close = wire(UiLook::button(panel, "OnClickClosePrivacy", "Close", {0.5f, 0}, {260, 64}, {0, 56},
                                      UiLook::buttonColor, "closeCaption"),
                       ref, &game::UserConsentManager::OnClickClosePrivacy);
    // Focus starts on the agree button. Cancel is tied to the close button alone, so backing out
    // is never wired to either answer.
    auto* nav = panel->addComponent<ui::FocusNavigator>();
    nav->firstSelected = yes;
    nav->cancelButtons = {close};

    // A child of the root rather than of the panel, so it can be visible while the panel is
    // inactive.
    auto* privacy = wire(UiLook::button(root, "OnClickPrivacy", "Privacy", {1, 0}, {150, 44}, {-91, 30},
                                        ui::rgba8(40, 48, 70, 230), "privacyCaption"),
                         ref, &game::UserConsentManager::OnClickPrivacy);

    manager->TermsPanel = panel;
    manager->Background = background;
    manager->PrivacyButton = privacy->gameObject();
    manager->answerButtons = answers;
    manager->closeButton = close->gameObject();
    manager->loadingHint = hint;
    // nothing shows until the manager's first frame decides what this scene offers
    panel->setActive(false);
    privacy->gameObject()->setActive(false);
    return root;
}

void buildConsentScene() {
    GameObject::create("AdsService")->addComponent<kits::ads::AdsService>();
    GameObject::create("CustomAdsManager")->addComponent<game::CustomAdsManager>();
    GameObject::create("ZunAnalyticsManager")->addComponent<game::ZunAnalyticsManager>();

    GameObject* camObj = GameObject::create("Main Camera");
    camObj->setTag("MainCamera");
    camObj->addComponent<engine::Camera>()->setBackgroundColor({0.02f, 0.05f, 0.1f, 1});

    buildConsentInterface();
}

} // namespace content::campaign
