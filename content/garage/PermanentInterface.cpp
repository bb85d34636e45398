/*
 * Builds the menu interface as one tree of objects under a single root canvas: top bar, car stats,
 * shop, unlock pop-up and loading screen. A builder per panel lays out the widgets, adds the
 * panel's handler component where it has one, stores the widgets in the handler's fields and binds
 * buttons to its methods. buildPermanentInterface runs the builders in drawing order and keeps
 * their results in the host component. The panels start inactive, so nothing shows until other
 * code activates one. The unlock pop-up also has a stand of 3D models outside the canvas, joined
 * to it by a render texture that its camera fills and its window displays.
 */
#include <string>

#include "content/garage/GarageModels.h"
#include "content/garage/GarageScenes.h"
#include "content/garage/GarageUiParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Model.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frontend/HudPanelHandler.h"
#include "game/frontend/MainMenuUIHandler.h"
#include "game/frontend/PermenentUIPanelHandler.h"
#include "game/frontend/ShopPanelHandler.h"
#include "game/frontend/StatBar.h"
#include "game/frontend/StatsPanel.h"
#include "game/frontend/UnlockItemManager.h"
#include "game/ui_framework/UiLook.h"

namespace content::garage {

using engine::GameObject;
using game::TextStyles;
using game::UiLook;
namespace ui = engine::ui;

namespace {

// A counter of the top bar: a coloured badge with its sign and the value's label.
ui::Text* counter(GameObject* bar, const char* name, const char* sign, ui::Color colour, float x) {
    // The box hangs from the bar's right edge, so x is negative and marks the box's centre. With a
    // width of 170, x = -290 covers -375 to -205 and x = -100 covers -185 to -15, which leaves 20
    // units between the two counters.
    GameObject* box = UiLook::element(bar, std::string(name) + "Box", {1, 0.5f}, {170, 48}, {x, 0});
    plate(box, ui::rgba8(4, 10, 24, 230));
    GameObject* badge = UiLook::element(box, std::string(name) + "Badge", {0, 0.5f}, {40, 40}, {24, 0});
    plate(badge, colour);
    auto* signText = UiLook::label(badge, std::string(name) + "Sign", sign, TextStyles::ButtonStyleA);
    ui::rectTransformOf(signText->gameObject())->stretch();
    signText->setFontSize(22);
    signText->setColor(ui::rgba8(20, 20, 30, 255));
    // Measured from the left of the 170 wide box, the value area runs from 48 to 168 and the badge
    // ends at 44, so a long right-aligned number grows towards the badge.
    GameObject* valueBox = UiLook::element(box, std::string(name) + "Value", {1, 0.5f}, {120, 44}, {-62, 0});
    auto* value = UiLook::label(valueBox, name, "0", TextStyles::HeadingStyleB, ui::TextAnchor::MiddleRight);
    value->setFontSize(26);
    return value;
}

// Builds a captioned box below the top bar and returns the label of its empty text line. The box
// is 62 high and centred 108 under the bar's top edge, so it begins at 77, just clear of the 72
// high bar. As a child of the bar it is hidden and shown together with it. buildHud climbs from
// the returned label to this box, so the nesting of label, text area and box must stay as it is.
ui::Text* hint(GameObject* parent, const char* name, const char* caption, float x) {
    GameObject* box = UiLook::element(parent, std::string(name) + "Box", {1, 1}, {230, 62}, {x, -108});
    UiLook::panelBackground(box)->setRaycastTarget(false);
    GameObject* captionBox =
        UiLook::element(box, std::string(name) + "Caption", {0.5f, 1}, {220, 18}, {0, -12});
    auto* c = UiLook::label(captionBox, std::string(name) + "Label", caption, TextStyles::ContentStyleB);
    ui::rectTransformOf(c->gameObject())->stretch();
    c->setFontSize(13);
    GameObject* textBox = UiLook::element(box, std::string(name) + "Text", {0.5f, 0}, {224, 42}, {0, 22});
    auto* t = UiLook::label(textBox, name, "", TextStyles::ContentStyleA);
    ui::rectTransformOf(t->gameObject())->stretch(2, 0, 2, 0);
    t->setFontSize(15);
    // Markup in the text is interpreted, so the code that fills the hint can style parts of the
    // line.
    t->setSupportRichText(true);
    return t;
}

// The handler sits on a layer that stays active, while the bar and the health panel are separate
// children that start hidden. They can therefore be switched independently of each other and of
// the handler.
game::HudPanelHandler* buildHud(GameObject* canvas) {
    auto* hudObj = layer(canvas, "hud");
    auto* hud = hudObj->addComponent<game::HudPanelHandler>();

    auto* bar = UiLook::element(hudObj, "hudPanel", {0.5f, 1}, {1280, 72}, {0, -36});
    // The bar is stretched across the canvas's top edge. With the anchors spread from left to
    // right, the width in the size delta is added to the parent's width, so the 1280 given above
    // has to be reset to 0 or the bar would be far too wide. The stripe below gets the same
    // treatment.
    ui::rectTransformOf(bar)->setAnchors({0, 1}, {1, 1});
    ui::rectTransformOf(bar)->setSizeDelta({0, 72});
    plate(bar, ui::rgba8(6, 14, 32, 235));
    GameObject* stripe = UiLook::element(bar, "hudStripe", {0.5f, 0}, {1280, 3}, {0, 1});
    ui::rectTransformOf(stripe)->setAnchors({0, 0}, {1, 0});
    ui::rectTransformOf(stripe)->setSizeDelta({0, 3});
    plate(stripe, UiLook::accentColor);

    auto* back = UiLook::button(bar, "navigateBack", "< Back", {0, 0.5f}, {130, 50}, {82, 0},
                                UiLook::cancelColor, "navigateBackCaption");
    wired(back, hud, [](game::HudPanelHandler& h) { h.backButtonPressed(); });
    GameObject* titleBox = UiLook::element(bar, "titleBox", {0.5f, 0.5f}, {520, 60}, {0, 0});
    auto* title = UiLook::label(titleBox, "windowTitle", "", TextStyles::HeadingStyleA);
    title->setFontSize(36);
    // A title wider than its 520 unit box runs on past the edges on one line instead of wrapping
    // onto a second line.
    title->setHorizontalOverflow(ui::HorizontalWrap::Overflow);

    hud->coinText = counter(bar, "coinText", "$", UiLook::accentColor, -290);
    hud->fuelText = counter(bar, "fuelText", "F", ui::rgba8(90, 200, 255, 255), -100);
    hud->carCoinsToGo = hint(bar, "carCoinsToGo", "NEXT CAR", -370);
    hud->robotCoinsToGo = hint(bar, "robotCoinsToGo", "NEXT ROBOT", -125);
    // Two steps up from a hint's label lead past the text area to the whole box. The handler gets
    // the boxes as well as the labels, so it can hide a hint with its frame and caption rather
    // than just blank the text.
    for (auto* t : {hud->carCoinsToGo.get(), hud->robotCoinsToGo.get()})
        hud->hintBoxes.push_back(t->transform()->parent()->parent()->gameObject());

    // the health bar of play, under the top bar on the left
    GameObject* power = UiLook::element(hudObj, "powerPanel", {0, 1}, {340, 34}, {190, -100});
    plate(power, ui::rgba8(4, 10, 24, 220));
    GameObject* powerCaption = UiLook::element(power, "powerCaption", {0, 0.5f}, {90, 30}, {50, 0});
    auto* caption = UiLook::label(powerCaption, "powerLabel", "HEALTH", TextStyles::ButtonStyleA);
    ui::rectTransformOf(caption->gameObject())->stretch();
    caption->setFontSize(16);
    GameObject* track = UiLook::element(power, "powerTrack", {1, 0.5f}, {236, 20}, {-124, 0});
    plate(track, ui::rgba8(40, 10, 10, 255));
    auto* fillObj = layer(track, "powerPanelFiller");
    // The inset of 2 on the four sides leaves a rim of the dark track visible around the red fill.
    ui::rectTransformOf(fillObj)->stretch(2, 2, 2, 2);
    auto* fill = plate(fillObj, ui::rgba8(220, 50, 50, 255));
    // A filled image is cut off by its fill amount, from 0 to 1, so the bar can shrink without any
    // change to its rectangle: 0.25 shows a quarter of it. It starts full.
    fill->setType(ui::ImageType::Filled);
    fill->setFillMethod(ui::FillMethod::Horizontal);
    fill->setFillAmount(1);

    hud->hudPanel = bar;
    hud->windowTitle = title;
    hud->backButton = back->gameObject();
    hud->powerPanel = power;
    hud->powerPanelFiller = fill;
    bar->setActive(false);
    power->setActive(false);
    return hud;
}

// Unlike the top bar, this panel carries its handler on the very card that is switched off at the
// end, so the card has to be reached through the returned pointer or its object to be shown. The
// captions, not the field names, tell what the player reads: durabilitySprite is labelled "Speed"
// and speedSprite "Grip".
game::StatsPanel* buildStatsPanel(GameObject* canvas) {
    GameObject* card = UiLook::element(canvas, "carStatsPanel", {1, 0.5f}, {330, 420}, {-178, -20});
    UiLook::panelBackground(card)->setRaycastTarget(false);
    auto* stats = card->addComponent<game::StatsPanel>();
    GameObject* nameBox = UiLook::element(card, "nameBox", {0.5f, 1}, {310, 50}, {0, -32});
    stats->carName = UiLook::label(nameBox, "carName", "", TextStyles::HeadingStyleB);
    stats->carName->setFontSize(28);
    // Both helpers capture the card by reference and are used within this function only. Offsets
    // count down from the card's top: a heading, the first bar 30 lower, then a bar every 34. The
    // last one, centred at -376 and 28 high, ends at -390, inside the 420 high card.
    auto section = [&](const char* name, const char* text, float y) {
        GameObject* box = UiLook::element(card, name, {0.5f, 1}, {300, 24}, {0, y});
        auto* t = UiLook::label(box, std::string(name) + "Label", text, TextStyles::ContentStyleB,
                                ui::TextAnchor::MiddleLeft);
        ui::rectTransformOf(t->gameObject())->stretch();
        t->setFontSize(15);
        t->setColor(UiLook::accentColor);
    };
    auto bar = [&](const char* name, const char* caption, float y) {
        return game::StatBar::build(card, name, caption, {0.5f, 1}, {300, 28}, {0, y});
    };
    section("carSection", "CAR", -72);
    stats->powerSprite = bar("powerSprite", "Engine", -102);
    stats->durabilitySprite = bar("durabilitySprite", "Speed", -136);
    stats->speedSprite = bar("speedSprite", "Grip", -170);
    stats->nitroSprite = bar("nitroSprite", "Acceleration", -204);
    section("robotSection", "ROBOT", -244);
    stats->powerSprite_R = bar("powerSprite_R", "Energy", -274);
    stats->durabilitySprite_R = bar("durabilitySprite_R", "Ammo", -308);
    stats->speedSprite_R = bar("speedSprite_R", "Speed", -342);
    stats->nitroSprite_R = bar("nitroSprite_R", "Fire rate", -376);
    card->setActive(false);
    return stats;
}

// A row of the shop: what it is, what it gives, and its button.
ui::Button* offer(GameObject* box, const char* name, const char* what, const char* detail, const char* action,
                  ui::Color colour, float y) {
    // Rows are 96 high and centred on y: -152 covers -104 to -200 and -262 covers -214 to -310, a
    // gap of 14. A further row needs a new offset and a taller shop box. The returned button has
    // no action yet; the caller binds it.
    GameObject* row = UiLook::element(box, std::string(name) + "Row", {0.5f, 1}, {640, 96}, {0, y});
    plate(row, ui::rgba8(20, 38, 72, 255));
    // The text areas run from 10 to 410 across the 640 wide row, and the button from 435 to 625,
    // so neither text area reaches under the button.
    GameObject* whatBox = UiLook::element(row, std::string(name) + "What", {0, 1}, {400, 40}, {210, -26});
    UiLook::label(whatBox, std::string(name) + "Title", what, TextStyles::HeadingStyleB,
                  ui::TextAnchor::MiddleLeft)
        ->setFontSize(24);
    GameObject* detailBox = UiLook::element(row, std::string(name) + "Detail", {0, 0}, {400, 36}, {210, 26});
    UiLook::label(detailBox, std::string(name) + "Text", detail, TextStyles::ContentStyleB,
                  ui::TextAnchor::MiddleLeft)
        ->setFontSize(16);
    return UiLook::button(row, name, action, {1, 0.5f}, {190, 60}, {-110, 0}, colour,
                          std::string(name) + "Caption");
}

game::ShopPanelHandler* buildShop(GameObject* canvas) {
    auto* shopObj = layer(canvas, "shopPanel");
    auto* dim = shopObj->addComponent<ui::Image>();
    dim->setColor(UiLook::dimColor); // catches the pointer: the panels behind wait
    auto* shop = shopObj->addComponent<game::ShopPanelHandler>();
    GameObject* box = UiLook::element(shopObj, "shopBox", {0.5f, 0.5f}, {720, 424}, {0, -24});
    UiLook::panelBackground(box);
    GameObject* headBox = UiLook::element(box, "shopHeading", {0.5f, 1}, {680, 60}, {0, -40});
    UiLook::label(headBox, "heading", "POLICE SUPPLY SHOP", TextStyles::HeadingStyleA)->setFontSize(34);
    GameObject* noteBox = UiLook::element(box, "shopNote", {0.5f, 1}, {680, 26}, {0, -80});
    UiLook::label(noteBox, "note", "Every coin here is free: no real money, ever.", TextStyles::ContentStyleB)
        ->setFontSize(16);
    // The button's name repeats the handler method it calls, here and for the other shop buttons;
    // the lambda is what actually makes the connection, so renaming one does not rename the other.
    wired(offer(box, "doubleOrNothingButtonPressed", "Free Gift Box", "100 coins from the precinct", "Open",
                UiLook::confirmColor, -152),
          shop, [](game::ShopPanelHandler& s) { s.doubleOrNothingButtonPressed(); });
    wired(offer(box, "watchVideoButtonPressed", "Coin Pack: 300", "Watch a short patrol video for 300 coins",
                "Watch", UiLook::buttonColor, -262),
          shop, [](game::ShopPanelHandler& s) { s.watchVideoButtonPressed(); });
    auto* noThanks = wired(UiLook::button(box, "noThanksButtonPressed", "No Thanks", {0.5f, 0}, {200, 58},
                                          {-115, 52}, UiLook::cancelColor, "noThanksCaption"),
                           shop, [](game::ShopPanelHandler& s) { s.noThanksButtonPressed(); });
    // The navigator needs the No Thanks button itself, which is why the result of wired is kept
    // for this button and dropped for the others. Cancelling thus goes through the same handler
    // method as pressing it.
    shopObj->addComponent<ui::FocusNavigator>()->cancelButtons = {noThanks};
    wired(UiLook::button(box, "doneButtonPressed", "Done", {0.5f, 0}, {200, 58}, {115, 52},
                         UiLook::confirmColor, "doneCaption"),
          shop, [](game::ShopPanelHandler& s) { s.doneButtonPressed(); });
    shopObj->setActive(false);
    return shop;
}

// The manager's own object stays active; what opens and closes is rootPanel beneath it together
// with the model camera, which is not part of the canvas tree.
game::UnlockItemManager* buildUnlockPanel(GameObject* canvas) {
    auto* managerObj = layer(canvas, "unlockItemManager");
    auto* unlock = managerObj->addComponent<game::UnlockItemManager>();
    auto* root = layer(managerObj, "rootPanel");
    // a modal pop-up: the menu behind it dims and takes no presses
    plate(root, ui::rgba8(2, 6, 14, 200))->setRaycastTarget(true);
    auto* items = layer(root, "allItemsPanel");
    // the framed window left of the card shows what the pop-up's own camera draws into its texture
    GameObject* window = UiLook::element(items, "modelWindow", {0.5f, 0.5f}, {464, 444}, {-228, -20});
    UiLook::panelBackground(window, ui::rgba8(10, 20, 40, 240))->setRaycastTarget(false);
    GameObject* view = UiLook::element(window, "modelView", {0.5f, 0.5f}, {464, 444});
    ui::rectTransformOf(view)->stretch();
    auto* picture = view->addComponent<ui::RawImage>();
    picture->setRaycastTarget(false);
    // twice the reference size: sharp on a 1920 x 1080 screen too
    auto modelTexture = engine::RenderTexture::create(928, 888);
    // The same texture is set as the camera's target further down. Its 928 by 888 pixels keep the
    // proportions of the 464 by 444 window; if only one of them changes, the models look
    // stretched.
    picture->setRenderTexture(modelTexture);
    GameObject* card = UiLook::element(items, "unlockCard", {0.5f, 0.5f}, {420, 444}, {220, -20});
    UiLook::panelBackground(card);
    GameObject* titleBox = UiLook::element(card, "titleBox", {0.5f, 1}, {400, 54}, {0, -36});
    auto* title = UiLook::label(titleBox, "windowTitle", "", TextStyles::HeadingStyleA);
    title->setFontSize(32);
    // The car and robot layers cover the same card and place their bars at the same heights, -100
    // to -220. Both are left active here, so the code that opens the pop-up has to show one and
    // hide the other.
    auto* carLayer = layer(card, "carPanel");
    auto bar = [&](GameObject* parent, const char* name, const char* caption, float y) {
        return game::StatBar::build(parent, name, caption, {0.5f, 1}, {360, 30}, {0, y});
    };
    unlock->carFillBarA = bar(carLayer, "carFillBarA", "Engine", -100);
    unlock->carFillBarB = bar(carLayer, "carFillBarB", "Speed", -140);
    unlock->carFillBarC = bar(carLayer, "carFillBarC", "Grip", -180);
    unlock->carFillBarD = bar(carLayer, "carFillBarD", "Acceleration", -220);
    auto* robotLayer = layer(card, "robotPanel");
    unlock->robotFillBarA = bar(robotLayer, "robotFillBarA", "Energy", -100);
    unlock->robotFillBarB = bar(robotLayer, "robotFillBarB", "Ammo", -140);
    unlock->robotFillBarC = bar(robotLayer, "robotFillBarC", "Speed", -180);
    unlock->robotFillBarD = bar(robotLayer, "robotFillBarD", "Fire rate", -220);
    wired(UiLook::button(card, "unlockButtonPressed", "Unlock & Equip", {0.5f, 0}, {300, 62}, {0, 120},
                         UiLook::confirmColor, "unlockCaption"),
          unlock, [](game::UnlockItemManager& u) { u.unlockButtonPressed(); });
    wired(UiLook::button(card, "backButtonPressed", "Back", {0.5f, 0}, {200, 52}, {0, 50},
                         UiLook::cancelColor, "backCaption"),
          unlock, [](game::UnlockItemManager& u) { u.backButtonPressed(); });

    // the models stand far below the city, seen only by the pop-up's own camera, and stay with the pop-up
    auto* stand = GameObject::create("unlockStand");
    stand->transform()->setPosition({0, -600, 0});
    // The stand is not a child of the canvas, so it needs its own call to survive a scene change.
    // Models, camera and light hang below it and survive with it.
    engine::dontDestroyOnLoad(stand);
    auto* turntable = buildTurntable(stand, 0.5f);
    // Cars and robots share one turntable and the same zero offset, so they stand in one another's
    // place and are meant to be shown one at a time.
    unlock->allCars = carModels(turntable, {0, 0, 0});
    unlock->allRobots = robotModels(turntable, {0, 0, 0});
    auto* camObj = GameObject::create("unlockCamera");
    camObj->transform()->setParent(stand->transform(), false);
    camObj->transform()->setLocalPosition({0, 2.9f, 9.6f});
    // lookAt takes a world position, so the stand's own position is added: the camera, 2.9 above
    // the stand, looks at a point 1.05 above it, about 11 degrees downwards. The stand must be
    // placed and the camera parented before this line, or the angle comes out wrong.
    camObj->transform()->lookAt(stand->transform()->position() + glm::vec3(0, 1.05f, 0));
    auto* cam = camObj->addComponent<engine::Camera>();
    cam->setDepth(5);
    cam->setFieldOfView(38);
    // A far plane of 40 also cuts off the city, which lies some 600 units above.
    cam->setFarClipPlane(40);
    cam->setTargetTexture(modelTexture);
    // The mask holds a single bit, so the camera draws just the objects on kDisplayLayer. It
    // depends on the layer call below, without which the window would stay empty.
    cam->setCullingMask(1u << kDisplayLayer);
    cam->setAtmosphere(false);
    cam->setBackgroundColor({0, 0, 0, 0}); // the window's own background shows around the model
    // a studio light of its own, from above the camera's right shoulder
    auto* lightObj = GameObject::create("unlockLight");
    lightObj->transform()->setParent(stand->transform(), false);
    lightObj->transform()->setLocalEulerAngles({38, 205, 0});
    auto* studio = lightObj->addComponent<engine::Light>();
    studio->setColor({1, 0.97f, 0.92f});
    studio->setIntensity(1.15f);
    cam->setLight(studio);
    // Runs once the models, camera and light are in place under the stand. An object added to the
    // stand later has to be given the layer separately to appear in the window.
    setLayerInTree(stand, kDisplayLayer);
    unlock->modelCamera = camObj;
    unlock->rootPanel = root;
    unlock->allItemsPanel = items;
    unlock->carPanel = carLayer;
    unlock->robotPanel = robotLayer;
    unlock->windowTitle = title;
    // The camera is switched off with the panel so that no model picture is rendered while the
    // pop-up is closed. Opening it takes both: the root panel alone would show a window that is no
    // longer updated.
    camObj->setActive(false);
    root->setActive(false);
    return unlock;
}

// The backdrop is fully opaque and takes the pointer, so presses do not reach the panels
// underneath while a scene loads. It has no handler component: the returned object is simply
// switched on and off.
GameObject* buildLoadingScreen(GameObject* canvas) {
    auto* loading = layer(canvas, "loadingScreen");
    plate(loading, ui::rgba8(4, 8, 18, 255))->setRaycastTarget(true);
    GameObject* box = UiLook::element(loading, "loadingBox", {0.5f, 0.5f}, {900, 80});
    UiLook::label(box, "loadingText", "Rolling out to the streets...", TextStyles::HeadingStyleB)
        ->setFontSize(36);
    GameObject* tipBox = UiLook::element(loading, "tipBox", {0.5f, 0.5f}, {900, 40}, {0, -60});
    UiLook::label(tipBox, "loadingTip", "Drift and jump to earn coins and fuel", TextStyles::ContentStyleB);
    loading->setActive(false);
    return loading;
}

} // namespace

GameObject* buildPermanentInterface() {
    // the host is the canvas itself: only a root canvas is drawn and takes the pointer
    auto* hostObj = GameObject::create("PermenentUIPanelHandler");
    garageCanvas(hostObj, kPermanentSortingOrder);

    // The component is added before any panel exists, so its panel fields are still unset at that
    // moment and are filled by the assignments below.
    auto* host = hostObj->addComponent<game::PermenentUIPanelHandler>();
    // drawn in this order: the shop dims the panels but not the top bar, whose coins it changes
    host->carStatsPanel = buildStatsPanel(hostObj);
    host->shopPanel = buildShop(hostObj);
    host->hud = buildHud(hostObj);
    // The pop-up and the loading screen come after the top bar and so cover it too, the loading
    // screen topmost.
    host->unlockItemManager = buildUnlockPanel(hostObj);
    host->loadingScreen = buildLoadingScreen(hostObj);
    return hostObj;
}

} // namespace content::garage
