#include "game/ui_framework/ZunMessagingCanvas.h"

#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "game/ui_framework/UiLook.h"
#include "game/ui_framework/ZunBannerStack.h"
#include "game/ui_framework/ZunMessagingSystem.h"

namespace game {

using namespace engine;
using P = PlacementLocation;
using T = ZUNUIMessageType;

namespace {

// What one panel of the canvas looks like and how it moves.
struct PanelLayout {
    // The table fills these fields by position, so adding or reordering one means changing every
    // row to match.
    const char* name;
    // Also decides which panels can stand in for each other when one is busy.
    T type;
    // Start and end place of the move. Where both are the same, the panel appears through its
    // scale, alpha or offset settings instead of crossing the screen.
    P from, to;
    glm::vec2 size;
    float xOffset = 0, yOffset = 0;
    float duration = 0.45f;
    // A start scale of 0 makes a panel grow from nothing; the table uses it for three panels that
    // begin and end in the middle.
    float startScale = 1, startAlpha = 0;
    // Chooses between a heading with content below it and a single heading that fills the panel.
    bool content = false;
    const char* ok = nullptr;    // caption of an "ok" button, if any
    const char* close = nullptr; // caption of a "close" button, if any
    ui::Color colour = UiLook::panelColor;
    TextStyles headingStyle = TextStyles::HeadingStyleB;
};

// A short banner: the panel moves and fades as a whole; its plate, sized to the text and stacked under the
// other banners up at the same time, is laid out by the canvas's banner stack.
ZUNUIPanel* buildBanner(GameObject* canvas, const PanelLayout& s) {
    auto* go = UiLook::element(canvas, s.name, {0.5f, 0.5f}, s.size);
    go->addComponent<ui::CanvasGroup>();
    auto* panel = go->addComponent<ZUNUIPanel>();
    panel->messageType = s.type;
    panel->initialPlacement = s.from;
    panel->finalPlacement = s.to;
    panel->xOffset = s.xOffset;
    panel->yOffset = s.yOffset;
    panel->transitionDuration = s.duration;
    panel->initialScale = s.startScale;
    panel->startAlpha = s.startAlpha;
    auto* plate = UiLook::element(go, "plate", {0.5f, 0.5f}, s.size);
    auto* background = plate->addComponent<ui::Image>();
    background->setColor(s.colour);
    background->setRaycastTarget(false); // never catches touches meant for the game
    auto* border = plate->addComponent<ui::Outline>();
    border->effectColor = UiLook::borderColor;
    border->effectDistance = {2, -2};
    auto* heading = UiLook::label(plate, "heading", "", s.headingStyle);
    heading->setFontSize(28); // three of them fit the band
    ui::rectTransformOf(heading->gameObject())->stretch(12, 4, 12, 4);
    return panel;
}

// Creates one panel under the canvas. The values from the row are only stored here; the panel
// applies them later, when it sets itself up and shows.
void buildPanel(GameObject* canvas, const PanelLayout& s) {
    auto* go = UiLook::element(canvas, s.name, {0.5f, 0.5f}, s.size);
    // the dialogs that wait for an answer dim the screen behind them and take its presses
    const bool dialog = s.type == T::panelMessage && (s.ok || s.close);
    // Both conditions matter: an edge message with a button keeps the plain background, so the
    // game behind it isn't covered.
    auto* background =
        dialog ? UiLook::dialogBackground(go, s.colour) : UiLook::panelBackground(go, s.colour);
    // panels without buttons never catch touches meant for the game
    background->setRaycastTarget(s.ok || s.close);
    go->addComponent<ui::CanvasGroup>();
    // The labels and buttons are added further down, which works because the panel looks them up
    // in its first-frame set-up, after this function is done.
    auto* panel = go->addComponent<ZUNUIPanel>();
    panel->messageType = s.type;
    panel->initialPlacement = s.from;
    panel->finalPlacement = s.to;
    panel->xOffset = s.xOffset;
    panel->yOffset = s.yOffset;
    panel->transitionDuration = s.duration;
    panel->initialScale = s.startScale;
    panel->startAlpha = s.startAlpha;

    const bool buttons = s.ok || s.close;
    const bool edge = s.type == T::edgeMessage || s.type == T::edgeMessageWithButton;
    // Height reserved at the bottom for the buttons; the labels add a small margin to it.
    const float buttonRow = buttons ? 78.f : 0.f;
    if (s.content) {
        // heading on top, content below, buttons at the bottom
        auto* heading = UiLook::label(go, "heading", "", s.headingStyle);
        // Anchored to both top corners, the heading follows the panel's width: the size delta of
        // -24 gives 696 in a 720-wide panel. It covers 10 to 70 below the top edge.
        ui::rectTransformOf(heading->gameObject())->setAnchors({0, 1}, {1, 1});
        ui::rectTransformOf(heading->gameObject())->setPivot({0.5f, 1});
        ui::rectTransformOf(heading->gameObject())->setSizeDelta({-24, 60});
        ui::rectTransformOf(heading->gameObject())->setAnchoredPosition({0, -10});
        auto* content = UiLook::label(go, "content", "", TextStyles::ContentStyleA);
        // The top inset of 76 leaves 6 below the heading. In a 320-high panel with buttons the
        // bottom inset is 84, so 160 remain for the content.
        ui::rectTransformOf(content->gameObject())->stretch(20, buttonRow + 6, 20, 76);
    } else {
        auto* heading = UiLook::label(go, "heading", "", s.headingStyle);
        // With no content label the heading takes all the room: in the 150-high edge panel with a
        // button, 150 - 82 - 4 leaves 64.
        ui::rectTransformOf(heading->gameObject())->stretch(14, buttonRow + 4, 14, 4);
        if (edge) heading->setFontSize(26); // edge messages are long lines in a narrow strip
    }
    // The object names must stay "ok" and "close" whatever the caption says, since they decide
    // which answer a press gives: "NO" and "X" are both captions of "close".
    if (s.ok && s.close) {
        // The centres lie 230 apart and each button is 200 wide, so a gap of 30 separates the
        // pair. A lone button is centred instead.
        UiLook::button(go, "ok", s.ok, {0.5f, 0}, {200, 56}, {-115, 44}, UiLook::confirmColor);
        UiLook::button(go, "close", s.close, {0.5f, 0}, {200, 56}, {115, 44}, UiLook::cancelColor);
    } else if (s.ok) {
        UiLook::button(go, "ok", s.ok, {0.5f, 0}, {200, 56}, {0, 44}, UiLook::confirmColor);
    } else if (s.close) {
        UiLook::button(go, "close", s.close, {0.5f, 0}, {200, 56}, {0, 44}, UiLook::cancelColor);
    }
}

} // namespace

namespace {

GameObject* messagingRoot(const char* name, int sortingOrder) {
    auto* root = GameObject::create(name);
    auto* canvas = root->addComponent<ui::Canvas>();
    // laid out for 1280 x 720, scaled to the screen so texts stay readable on phones and desktops
    canvas->setScaleMode(ui::CanvasScaleMode::ScaleWithScreenSize);
    canvas->setReferenceResolution({1280, 720});
    canvas->setMatchWidthOrHeight(0.5f);
    canvas->setSortingOrder(sortingOrder);
    return root;
}

} // namespace

GameObject* ZunMessagingCanvas::build() {
    auto* root = messagingRoot("MessagingCanvas", kSortingOrder);
    // the banners come and go over live play: every panel (the HUD's pause, revive and wreck panels, this
    // canvas's own dialogs) is drawn over them
    auto* bannerRoot = messagingRoot("MessagingBanners", kBannerSortingOrder);
    auto* system = root->addComponent<ZunMessagingSystem>();
    system->bannerCanvas = bannerRoot;

    const ui::Color alert = ui::rgba8(150, 20, 20, 220);
    const ui::Color good = ui::rgba8(16, 70, 40, 235);
    const PanelLayout panels[] = {
        // dialogs
        {"OnScreenMessageCenter",
         T::panelMessage,
         P::Top,
         P::Middle,
         {720, 320},
         0,
         0,
         0.5f,
         1,
         0,
         true,
         "OK",
         nullptr,
         good,
         TextStyles::HeadingStyleA},
        {"OnScreenMessageCenterQ",
         T::panelMessage,
         P::Bottom,
         P::Middle,
         {720, 320},
         0,
         0,
         0.5f,
         1,
         0,
         true,
         "GET SOME",
         "NO",
         UiLook::panelColor,
         TextStyles::HeadingStyleA},
        {"Panel_Ok_Cross",
         T::panelMessage,
         P::MiddleRight,
         P::Middle,
         {700, 300},
         0,
         0,
         0.5f,
         1,
         0,
         true,
         "OK",
         "X",
         good,
         TextStyles::HeadingStyleA},
        {"OnScreenMessageInfo",
         T::panelMessage,
         P::Middle,
         P::Middle,
         {640, 260},
         0,
         0,
         0.35f,
         0,
         0,
         true,
         "OK",
         nullptr,
         UiLook::panelColor,
         TextStyles::HeadingStyleC},
        // edge messages: under the corner map, clear of it and of the banners lower down
        {"EdgeMessageRight",
         T::edgeMessage,
         P::MiddleRight,
         P::MiddleRight,
         {470, 70},
         -0.01f,
         -0.06f,
         0.45f,
         1,
         0,
         false,
         nullptr,
         nullptr,
         UiLook::panelColor,
         TextStyles::HeadingStyleC},
        {"Panel_SideMessageLeftMiddle",
         T::edgeMessage,
         P::MiddleLeft,
         P::MiddleLeft,
         {470, 70},
         0.01f,
         0.1f,
         0.45f,
         1,
         0,
         false,
         nullptr,
         nullptr,
         UiLook::panelColor,
         TextStyles::HeadingStyleC},
        {"Panel_SideMessageRightMiddle",
         T::edgeMessage,
         P::MiddleRight,
         P::MiddleRight,
         {470, 70},
         -0.01f,
         0.1f,
         0.45f,
         1,
         0,
         false,
         nullptr,
         nullptr,
         UiLook::panelColor,
         TextStyles::HeadingStyleC},
        {"Panel_SideMessageRightMiddleWithOk",
         T::edgeMessageWithButton,
         P::MiddleRight,
         P::MiddleRight,
         {440, 150},
         -0.01f,
         -0.12f,
         0.45f,
         1,
         0,
         false,
         "OK",
         nullptr,
         UiLook::panelColor,
         TextStyles::HeadingStyleC},
        // short banners, on their own canvas under every panel; all of them share one band in the lower part
        // of the screen, clear of the HUD's top row, the meters and the tutorial's instruction under it, the
        // crosshair, a briefing's buttons and the key hints at the foot, and stack there one under another
        {"OnScreenMessageTop",
         T::none,
         P::Middle,
         P::Middle,
         {560, 64},
         0,
         -0.215f,
         0.3f,
         1,
         0,
         false,
         nullptr,
         nullptr,
         alert,
         TextStyles::HeadingStyleB},
        {"OnScreenMessageMid",
         T::onScreenMessage,
         P::Middle,
         P::Middle,
         {460, 64},
         0,
         -0.215f,
         0.3f,
         0,
         0,
         false,
         nullptr,
         nullptr,
         UiLook::panelColor,
         TextStyles::HeadingStyleA},
        {"OnScreenMessageMidAlt",
         T::onScreenMessage,
         P::Middle,
         P::Middle,
         {460, 64},
         0,
         -0.215f,
         0.3f,
         0,
         0,
         false,
         nullptr,
         nullptr,
         UiLook::panelColor,
         TextStyles::HeadingStyleA},
        {"Panel_FloatingMessage",
         T::onScreenMessage,
         P::Middle,
         P::Middle,
         {460, 64},
         0,
         -0.215f,
         0.3f,
         1,
         0,
         false,
         nullptr,
         nullptr,
         UiLook::panelColor,
         TextStyles::HeadingStyleB},
    };
    auto* stack = bannerRoot->addComponent<ZunBannerStack>();
    for (const auto& p : panels) {
        if (p.type == T::none || p.type == T::onScreenMessage)
            stack->banners.emplace_back(buildBanner(bannerRoot, p));
        else
            buildPanel(root, p);
    }
    return root;
}

Prefab ZunMessagingCanvas::prefab() {
    // Passes the builder rather than a finished canvas, so nothing is created until the template
    // is used.
    return Prefab("MessagingCanvas", [] { return build(); });
}

} // namespace game
