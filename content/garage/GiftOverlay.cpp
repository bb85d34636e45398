/*
 * Builds the gift pop-up as one object tree and hands its parts to the GlobalGiftManager that runs
 * it. buildGiftOverlay puts the manager on a root canvas and everything visible on one child
 * layer, using two local helpers for the box and for a gift's panel. It then stores the parts in
 * the manager's fields and switches them off, so the returned tree shows nothing at first. After
 * that, control reaches the manager through the Claim and Close buttons.
 */
#include <string>

#include "content/garage/GarageScenes.h"
#include "content/garage/GarageUiParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frontend/GlobalGiftManager.h"
#include "game/ui_framework/UiLook.h"

namespace content::garage {

using engine::GameObject;
using game::TextStyles;
using game::UiLook;
namespace ui = engine::ui;

namespace {

// The gift box: a red box with a gold ribbon and bow.
GameObject* giftBox(GameObject* parent, const char* name, glm::vec2 offset) {
    // Later children are drawn over earlier ones, so the ribbons and the bow have to come after
    // the box and its lid, or the red plates would cover them.
    GameObject* box = UiLook::element(parent, name, {0.5f, 0.5f}, {180, 160}, offset);
    plate(box, ui::rgba8(200, 40, 50, 255));
    plate(UiLook::element(box, "lid", {0.5f, 1}, {200, 40}, {0, -10}), ui::rgba8(220, 60, 70, 255));
    plate(UiLook::element(box, "ribbonUp", {0.5f, 0.5f}, {30, 160}), UiLook::accentColor);
    plate(UiLook::element(box, "ribbonAcross", {0.5f, 1}, {200, 16}, {0, -10}), UiLook::accentColor);
    plate(UiLook::element(box, "bowLeft", {0.5f, 1}, {44, 30}, {-26, 12}), UiLook::accentColor);
    plate(UiLook::element(box, "bowRight", {0.5f, 1}, {44, 30}, {26, 12}), UiLook::accentColor);
    return box;
}

// One gift's panel: what it holds.
GameObject* giftPanel(GameObject* parent, int index, const char* heading, const char* text,
                      ui::Color colour) {
    GameObject* panel =
        UiLook::element(parent, "giftPanel " + std::to_string(index), {0.5f, 0.5f}, {460, 200}, {0, 30});
    UiLook::panelBackground(panel, colour)->setRaycastTarget(false);
    GameObject* headBox = UiLook::element(panel, "giftHeadingBox", {0.5f, 1}, {440, 70}, {0, -50});
    UiLook::label(headBox, "giftHeading", heading, TextStyles::HeadingStyleA)->setFontSize(44);
    GameObject* textBox = UiLook::element(panel, "giftTextBox", {0.5f, 0}, {440, 60}, {0, 50});
    UiLook::label(textBox, "giftText", text, TextStyles::ContentStyleA);
    // Each panel starts hidden, since all of them are placed at the same spot and would otherwise
    // lie on top of each other.
    panel->setActive(false);
    return panel;
}

} // namespace

GameObject* buildGiftOverlay() {
    // the manager sits on the root canvas (only a root canvas is drawn); the overlay is a layer under it
    auto* root = GameObject::create("GlobalGiftManager");
    garageCanvas(root, 60);
    auto* gifts = root->addComponent<game::GlobalGiftManager>();

    auto* canvasObj = layer(root, "giftCanvas");
    layer(canvasObj, "giftDim")
        ->addComponent<ui::Image>()
        ->setColor(ui::rgba8(0, 0, 0, 185)); // and it catches the pointer

    gifts->giftImage = giftBox(canvasObj, "giftImage", {0, 10});
    // The index only goes into the object's name; the manager knows a gift by its position in this
    // list, so a new gift changes the meaning of the positions after it.
    gifts->giftPanels = {
        giftPanel(canvasObj, 0, "+100 COINS", "A thank-you from the precinct", ui::rgba8(20, 70, 40, 240)),
        giftPanel(canvasObj, 1, "+500 COINS", "The commissioner's bonus!", ui::rgba8(110, 80, 10, 240)),
        giftPanel(canvasObj, 2, "A SALUTE", "No coins this time, officer. Try again later.",
                  ui::rgba8(40, 40, 70, 240))};
    // The closed box below is a child of this one, so a single setActive here shows or hides both.
    // Its offset of -180 from y 150 puts its centre at -30; at 160 high it ends at -110, just
    // above the buttons, whose top is at -117.
    GameObject* claimTextBox = UiLook::element(canvasObj, "giftClaimText", {0.5f, 0.5f}, {700, 60}, {0, 150});
    UiLook::label(claimTextBox, "giftClaimLabel", "A gift for you, officer!", TextStyles::HeadingStyleA)
        ->setFontSize(40);
    // the box waits, closed, between the line and the buttons
    giftBox(claimTextBox, "closedGift", {0, -180});
    auto* claim = UiLook::button(canvasObj, "claimButtonPressed", "Claim", {0.5f, 0.5f}, {240, 66},
                                 {-135, -150}, UiLook::confirmColor, "claimCaption");
    wired(claim, gifts, [](game::GlobalGiftManager& g) { g.claimButtonPressed(); });
    auto* close = UiLook::button(canvasObj, "closeButtonPressed", "Close", {0.5f, 0.5f}, {240, 66},
                                 {135, -150}, UiLook::cancelColor, "closeCaption");
    wired(close, gifts, [](game::GlobalGiftManager& g) { g.closeButtonPressed(); });
    // The cancel key does the same as pressing Close.
    canvasObj->addComponent<ui::FocusNavigator>()->cancelButtons = {close};
    GameObject* timer = UiLook::element(canvasObj, "timerPanel", {0.5f, 0.5f}, {260, 60}, {0, -130});
    plate(timer, ui::rgba8(4, 10, 24, 230));
    auto* timerText = UiLook::label(timer, "timerText", "-", TextStyles::HeadingStyleB);
    timerText->setFontSize(30);

    gifts->canvas = canvasObj;
    gifts->giftClaimText = claimTextBox;
    gifts->giftClaimButton = claim->gameObject();
    gifts->closeButton = close->gameObject();
    gifts->timerPanel = timer;
    gifts->timerText = timerText;
    // A braced list in a range loop needs one element type, so the giftImage reference is turned
    // into a plain pointer with get().
    for (auto* o : {claimTextBox, claim->gameObject(), close->gameObject(), timer, gifts->giftImage.get()})
        o->setActive(false);
    // Only the layer goes off. The root stays active, and with it the object that carries the
    // manager.
    canvasObj->setActive(false);
    return root;
}

} // namespace content::garage
