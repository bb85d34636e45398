/*
 * Assembles the menu scene in code: a lit 3D showroom with three turntable stands, and a canvas of
 * panels drawn over it. The builders create objects and copy pointers to them into the public
 * fields of handler components; the handlers then do the work at run time. Button clicks go either
 * to the handler of the panel they sit on, for browsing and arena choice, or to the one
 * MainMenuUIHandler, for actions that concern the whole menu. That menu handler must exist before
 * the panels and the bottom bar are built, because their buttons are wired to it. It receives the
 * panels, stands and model lists last, once they all exist.
 */
#include <memory>
#include <string>
#include <utility>

#include "content/FrontEnds.h"
#include "content/common/SettingsPanel.h"
#include "content/garage/GarageModels.h"
#include "content/garage/GarageScenes.h"
#include "content/garage/GarageUiParts.h"
#include "content/promo/CrossPromotion.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/platform/ImageDecoder.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/frontend/ArenaSelectionPanelHandler.h"
#include "game/frontend/GaragePanelHandlerCars.h"
#include "game/frontend/GaragePanelHandlerRobots.h"
#include "game/frontend/MainMenuPanelHandler.h"
#include "game/frontend/MainMenuUIHandler.h"
#include "game/frontend/StoreLinks.h"
#include "game/services/SoundManager.h"
#include "game/ui_framework/UiLook.h"

namespace content::garage {

using engine::GameObject;
using game::ButtonIndex;
using game::MainMenuUIHandler;
using game::TextStyles;
using game::UiLook;
namespace ui = engine::ui;

namespace {

// The panel starts inactive, so a new one stays off screen until something activates it. Its
// children can still be built and wired meanwhile.
GameObject* panel(GameObject* canvas, const char* name) {
    auto* p = layer(canvas, name);
    p->setActive(false);
    return p;
}

// The sound player of the garage panels' effects (the engine and robot sounds).
void addSoundManager() {
    auto* holder = GameObject::create("SoundManager");
    auto* sound = holder->addComponent<game::SoundManager>();
    // Each kind of sound gets a source on its own child object, so city ambience, mission music
    // and effects do not share one player.
    sound->bgAmbientCity = childSource(holder, "bgAmbientCity");
    sound->bgMission = childSource(holder, "bgMission");
    sound->effects = childSource(holder, "effects");
    sound->useClipsFrom(engine::Application::dataPath() / "sounds");
}

// Carries the showroom from buildShowroom to buildMainMenuScene, which copies it into the menu
// handler. The first two lists hang under plate; allCarsUI hangs under carPlate and allRobotsUI
// under robotPlate. In each list the position is the catalogue index, so the order must not
// change.
struct Stands {
    GameObject* plate;
    GameObject* carPlate;
    GameObject* robotPlate;
    std::vector<engine::Ref<GameObject>> allCars, allRobots, allCarsUI, allRobotsUI;
};

// The showroom: a floor under three stands at the same spot, only one of them up at a time.
Stands buildShowroom() {
    auto* sun = GameObject::create("Directional Light");
    sun->transform()->setEulerAngles({40, 150, 0});
    sun->addComponent<engine::Light>();
    auto* floor = GameObject::create("showroomFloor");
    floor->transform()->setLocalScale({120, 1, 120});
    floor->addComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Plane, glm::vec4(0.08f, 0.1f, 0.15f, 1));
    auto* back = GameObject::create("showroomWall");
    back->transform()->setPosition({0, 6, -9});
    back->transform()->setLocalScale({60, 12, 0.5f});
    back->addComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Box, glm::vec4(0.1f, 0.13f, 0.2f, 1));

    auto* cam = GameObject::create("Main Camera");
    cam->setTag("MainCamera");
    // The camera stands 13 units in front of the stands and looks down from 3.5 to 0.9, a tilt of
    // about 11 degrees. The back wall at z -9 is some 22 units away, well inside the far plane of
    // 90.
    cam->transform()->setPosition({0, 3.5f, 13.0f});
    cam->transform()->lookAt({0, 0.9f, 0});
    auto* camera = cam->addComponent<engine::Camera>();
    camera->setFieldOfView(42);
    camera->setFarClipPlane(90);
    camera->setBackgroundColor({0.04f, 0.06f, 0.11f, 1});

    // The empty braces set the three stand pointers to null until they are filled in below.
    Stands s{};
    auto stand = [](const char* name, glm::vec3 at) {
        auto* root = GameObject::create(name);
        root->transform()->setPosition(at);
        return root;
    };
    // welcome: the equipped car and robot side by side
    s.plate = stand("plate", {0, 0, 0});
    // The car is placed by its local position after it is parented, so the offset counts from the
    // plate and the pair moves with it. The robot is handled the same way, further left and
    // further back.
    auto* carSide = GameObject::create("carSide");
    carSide->transform()->setParent(s.plate->transform(), false);
    carSide->transform()->setLocalPosition({1.0f, 0, 0.3f});
    // Every model of the list sits on the same spot of the turntable and starts hidden, so no more
    // than one of them should be shown at a time. The robot's table below gets the opposite sign
    // and turns the other way.
    s.allCars = carModels(buildTurntable(carSide, 0.4f), {0, 0, 0});
    auto* robotSide = GameObject::create("robotSide");
    robotSide->transform()->setParent(s.plate->transform(), false);
    robotSide->transform()->setLocalPosition({-2.3f, 0, -1.1f});
    s.allRobots = robotModels(buildTurntable(robotSide, -0.4f), {0, 0, 0});
    // garage and hangar: one item in the middle
    s.carPlate = stand("carPlate", {0, 0, 0});
    // The browsing stands need a second set of models: those made above are children of plate and
    // vanish with it when another stand is up.
    s.allCarsUI = carModels(buildTurntable(s.carPlate, 0.5f), {0, 0, 0});
    s.robotPlate = stand("robotPlate", {0, 0, 0});
    s.allRobotsUI = robotModels(buildTurntable(s.robotPlate, 0.5f), {0, 0, 0});
    return s;
}

// The buttons and labels of the car garage or the robot hangar, on the handler's panel.
void buildBrowsePanel(game::GaragePanelHandler* handler, MainMenuUIHandler* menu, const char* nextCaption) {
    // The handler must already be attached to its panel, since the panel is found through it.
    // Working on the shared base class lets one builder serve both the cars and the robots. The
    // arrows call this handler with a step of -1 or 1, while buy, select, next and back go to the
    // menu handler.
    GameObject* p = handler->gameObject();
    auto* prev = UiLook::button(p, "navigationButotnClicked -1", "<", {0.5f, 0.5f}, {84, 84}, {-300, 10},
                                UiLook::buttonColor, "previousCaption");
    wired(prev, handler, [](game::GaragePanelHandler& h) { h.navigationButotnClicked(-1); });
    auto* next = UiLook::button(p, "navigationButotnClicked 1", ">", {0.5f, 0.5f}, {84, 84}, {230, 10},
                                UiLook::buttonColor, "nextCaption");
    wired(next, handler, [](game::GaragePanelHandler& h) { h.navigationButotnClicked(1); });

    GameObject* priceBox = UiLook::element(p, "priceBox", {0.5f, 0}, {220, 66}, {-150, 140});
    // The background ignores the pointer, so it cannot swallow clicks meant for something beneath
    // it.
    UiLook::panelBackground(priceBox)->setRaycastTarget(false);
    auto* price = UiLook::label(priceBox, "carPrice", "", TextStyles::HeadingStyleB);
    price->setFontSize(24);
    GameObject* lock = UiLook::element(p, "lockedImage", {0.5f, 0.5f}, {170, 46}, {-35, 190});
    plate(lock, ui::rgba8(150, 30, 30, 235));
    UiLook::label(lock, "lockText", "LOCKED", TextStyles::ButtonStyleA)->setFontSize(22);

    // Makes one button of the lower row and ties it to a ButtonIndex. The index is captured by
    // value because the listener runs long after this call has returned.
    auto bottom = [&](const char* button, const char* caption, float x, ui::Color colour, ButtonIndex index) {
        auto* b = UiLook::button(p, button, caption, {0.5f, 0}, {220, 64}, {x, 60}, colour,
                                 std::string(button) + " caption");
        wired(b, menu, [index](MainMenuUIHandler& m) { m.buttonPressed(static_cast<int>(index)); });
        return b;
    };
    // Buy and Select share the same place at x -150, so one has to be hidden while the other is in
    // use. Both objects are handed to the handler below for that reason.
    auto* buy = bottom("buttonPressed buy", "Buy", -150, UiLook::accentColor, ButtonIndex::buy);
    auto* select = bottom("buttonPressed select", "Select", -150, UiLook::confirmColor, ButtonIndex::select);
    bottom("buttonPressed next", nextCaption, 90, UiLook::buttonColor, ButtonIndex::next);
    // The object name matters: buildMainMenuScene looks up "navigateBack" directly under the panel
    // to make it the cancel button. Rename both together.
    auto* backButton = UiLook::button(p, "navigateBack", "< Back", {0, 0}, {150, 56}, {95, 60},
                                      UiLook::cancelColor, "backCaption");
    wired(backButton, menu, [](MainMenuUIHandler& m) { m.navigateBack(); });

    handler->carPrice = price;
    handler->lockedImage = lock;
    handler->buyButton = buy->gameObject();
    handler->selectButton = select->gameObject();
}

// Arena indices count from 0 but the picture files count from 1, so index 0 loads Arena1.png and
// index 4 loads Arena5.png. The result is empty when the picture is missing or does not decode.
std::shared_ptr<ui::Sprite> arenaSprite(int index) {
    return pictureSprite(arenaPictureFile(index + 1));
}

void buildArenaPanel(GameObject* arena, game::ArenaSelectionPanelHandler* handler) {
    // Sets the length of the name table and the number of thumbnails. Another arena needs a name
    // and a picture file, and also a new start for the thumbnail row, which is centred for five.
    constexpr int kArenas = 5;
    // every arena is played in the walled yard; each is named after the part of it its picture shows
    static const char* names[kArenas] = {"Ramp Yard", "Starting Grid", "Crate Run", "Top Deck",
                                         "North Kicker"};
    GameObject* previewBox = UiLook::element(arena, "previewBox", {0.5f, 1}, {640, 340}, {-180, -320});
    UiLook::panelBackground(previewBox)->setRaycastTarget(false);
    GameObject* previewObj = UiLook::element(previewBox, "bigThumbImage", {0.5f, 0.5f}, {588, 324});
    auto* big = plate(previewObj, {1, 1, 1, 1});
    // The large preview begins with the first arena, so it has a picture before any thumbnail is
    // clicked.
    big->setSprite(arenaSprite(0));
    handler->bigThumbImage = big;

    GameObject* side = UiLook::element(arena, "arenaActions", {0.5f, 1}, {320, 300}, {330, -340});
    UiLook::panelBackground(side)->setRaycastTarget(false);
    GameObject* infoBox = UiLook::element(side, "arenaInfo", {0.5f, 1}, {300, 120}, {0, -80});
    UiLook::label(infoBox, "arenaNote", "Pick an arena.\nLocked arenas are bought with coins.",
                  TextStyles::ContentStyleA);
    auto* play = UiLook::button(side, "playButtonPressed", "Play Arena", {0.5f, 0}, {260, 70}, {0, 70},
                                UiLook::confirmColor, "playCaption");
    wired(play, handler, [](game::ArenaSelectionPanelHandler& h) { h.playButtonPressed(); });
    // Occupies exactly the place of the play button, so only one of the two can be on show for the
    // chosen arena. Its caption is left empty here because the price is written into it later.
    auto* buy = UiLook::button(side, "buyButtonPressed", "", {0.5f, 0}, {260, 70}, {0, 70},
                               UiLook::accentColor, "buyCaption");
    wired(buy, handler, [](game::ArenaSelectionPanelHandler& h) { h.buyButtonPressed(); });
    // the buy button's caption is the price label itself, with a coin sign beside it
    auto* caption = buy->gameObject()->getComponentInChildren<ui::Text>(true);
    caption->gameObject()->setName("priceText");
    ui::rectTransformOf(caption->gameObject())->stretch(60, 6, 12, 6);
    GameObject* coinSign = UiLook::element(buy->gameObject(), "buySign", {0, 0.5f}, {110, 60}, {62, 0});
    auto* sign = UiLook::label(coinSign, "buySignText", "BUY  $", TextStyles::ButtonStyleA);
    sign->setFontSize(24);
    // Lets the sign run past its box instead of wrapping onto a second line.
    sign->setHorizontalOverflow(ui::HorizontalWrap::Overflow);
    handler->priceText = caption;
    handler->playButton = play->gameObject();
    handler->buyButton = buy->gameObject();

    for (int i = 0; i < kArenas; ++i) {
        // Centres five thumbnails at a spacing of 232: x is -464, -232, 0, 232 and 464. With a
        // width of 216 this leaves a gap of 16 between neighbours.
        const float x = -2 * 232.0f + static_cast<float>(i) * 232.0f;
        auto* thumb =
            UiLook::button(arena, "arenaBtnClicked " + std::to_string(i), "", {0.5f, 0}, {216, 150}, {x, 120},
                           ui::rgba8(22, 44, 86, 255), "arenaCaption " + std::to_string(i));
        // The index is copied into the listener, so each thumbnail keeps its own number after the
        // loop has ended.
        wired(thumb, handler, [i](game::ArenaSelectionPanelHandler& h) { h.arenaBtnClicked(i); });
        GameObject* picObj =
            UiLook::element(thumb->gameObject(), "levelImage", {0.5f, 1}, {204, 112}, {0, -62});
        auto* pic = plate(picObj, {1, 1, 1, 1});
        pic->setSprite(arenaSprite(i));
        GameObject* nameBox =
            UiLook::element(thumb->gameObject(), "arenaNameBox", {0.5f, 0}, {210, 30}, {0, 16});
        UiLook::label(nameBox, "arenaName", names[i], TextStyles::ContentStyleA)->setFontSize(16);
        // The lock is a child of the picture and stretched over it, so it darkens the picture but
        // leaves the arena's name readable. Its plates let the pointer through, so a locked
        // thumbnail still receives clicks and can be chosen for buying.
        GameObject* lock = GameObject::create("lockedImage");
        lock->transform()->setParent(picObj->transform(), false);
        ui::rectTransformOf(lock)->stretch();
        plate(lock, ui::rgba8(0, 0, 0, 150));
        GameObject* badge = UiLook::element(lock, "lockBadge", {0.5f, 0.5f}, {120, 34});
        plate(badge, ui::rgba8(150, 30, 30, 235));
        UiLook::label(badge, "lockText", "LOCKED", TextStyles::ButtonStyleA)->setFontSize(18);
        // Both lists grow once per pass, which keeps picture i and lock i on arena i.
        handler->allLevelImages.emplace_back(pic);
        handler->allLockedImages.emplace_back(lock);
    }
}

} // namespace

namespace {

// The bottom bar: the six menu buttons and the first-play hints over the garage and hangar buttons.
std::pair<GameObject*, ui::Button*> buildBottomBar(GameObject* canvasObj, MainMenuUIHandler* menu) {
    GameObject* bar = UiLook::element(canvasObj, "bottomButtonBar", {0.5f, 0}, {1280, 96}, {0, 48});
    // The element is made with a fixed width, then anchored to both lower corners to follow the
    // canvas width. The size has to be set again after that: with stretched anchors its x is added
    // to the parent's width, so 0 means exactly as wide as the canvas.
    ui::rectTransformOf(bar)->setAnchors({0, 0}, {1, 0});
    ui::rectTransformOf(bar)->setSizeDelta({0, 96});
    plate(bar, ui::rgba8(6, 14, 32, 230));
    // One button of the bar. The order of the table below is the order on screen from left to
    // right, and the hint positions further down count on Garage being at position 3 and Hangar at
    // position 4.
    struct Entry {
        ButtonIndex index;
        const char* name;
        const char* caption;
        ui::Color colour;
    };
    const Entry entries[] = {
        {ButtonIndex::rateUs, "buttonPressed rateUs", "Rate Us", UiLook::buttonColor},
        {ButtonIndex::moreFun, "buttonPressed moreFun", "More Fun", UiLook::buttonColor},
        {ButtonIndex::shop, "buttonPressed shop", "Shop", UiLook::accentColor},
        {ButtonIndex::garage, "buttonPressed garage", "Garage", UiLook::buttonColor},
        {ButtonIndex::robot, "buttonPressed robot", "Hangar", UiLook::buttonColor},
        {ButtonIndex::play, "buttonPressed play", "PLAY", UiLook::confirmColor},
    };
    float x = -520;
    ui::Button* playButton = nullptr;
    for (const Entry& e : entries) {
        const bool big = e.index == ButtonIndex::play;
        // Buttons stand 190 apart and are 170 wide, which leaves gaps of 20. PLAY is 220 wide, so
        // it is moved 25 to the right: its centre goes from 430 to 455 and its left edge to 345,
        // again 20 past the Hangar button, which ends at 325.
        auto* b =
            UiLook::button(bar, e.name, e.caption, {0.5f, 0.5f}, {big ? 220.0f : 170.0f, big ? 70.0f : 60.0f},
                           {x + (big ? 25.0f : 0.0f), 0}, e.colour, std::string(e.name) + " caption");
        // Copied to a local so that the listener holds the number itself and not a reference to
        // the loop's entry.
        const int index = static_cast<int>(e.index);
        wired(b, menu, [index](MainMenuUIHandler& m) { m.buttonPressed(index); });
        if (e.index == ButtonIndex::play) playButton = b;
        if (e.index == ButtonIndex::garage) menu->carButtonAnim = b->gameObject();
        if (e.index == ButtonIndex::robot) menu->robotButtonAnim = b->gameObject();
        x += 190;
    }
    // Makes a hidden hint above the bar. Its background ignores the pointer, so it does not block
    // what lies beneath.
    auto tutorial = [&](const char* name, const char* text, float at) {
        GameObject* tip = UiLook::element(bar, name, {0.5f, 1}, {240, 54}, {at, 40});
        UiLook::panelBackground(tip, ui::rgba8(120, 80, 0, 240))->setRaycastTarget(false);
        UiLook::label(tip, std::string(name) + "Text", text, TextStyles::ButtonStyleA)->setFontSize(18);
        tip->setActive(false);
        return tip;
    };
    // Repeats the bar's spacing to sit over the right button: -520 + 3 * 190 is 50 for Garage, and
    // the next line gives 240 for Hangar. The hints are 240 wide but only 190 apart, so they would
    // overlap by 50 if both were shown.
    menu->bottomBarCarTutorial = tutorial("bottomBarCarTutorial", "Pick your car here", -520 + 3 * 190);
    menu->bottomBarRobotTutorial = tutorial("bottomBarRobotTutorial", "Pick your robot here", -520 + 4 * 190);

    return {bar, playButton};
}

} // namespace

// Order matters here: the showroom and the menu handler come first, then the panels whose buttons
// call the menu, then the bar, and finally the hand-over of everything to the menu. No panel is
// activated in this function, so at its end only the bottom bar and the welcome stand are up.
void buildMainMenuScene() {
    addSoundManager();
    Stands stands = buildShowroom();

    GameObject* canvasObj = GameObject::create("MainMenuCanvas");
    // Uses the default sorting order 0, so the permanent top bar at 20 is drawn over this canvas.
    garageCanvas(canvasObj);

    auto* menu = GameObject::create("MainMenuUIHandler")->addComponent<MainMenuUIHandler>();
    const game::StoreLinks links = game::StoreLinks::loadShipped();
    menu->rateUsLink = links.developerPage();
    // The link is built from the shipped package identifier with ".campaign" appended. With no
    // identifier it stays empty, since the suffix alone would name no package.
    menu->moreFunLink =
        links.packageIdentifier.empty() ? "" : "market://details?id=" + links.packageIdentifier + ".campaign";

    // welcome: the title on the left, the gift and arena buttons, the switch to the campaign
    GameObject* mainPanel = panel(canvasObj, "mainPanel");
    auto* welcome = mainPanel->addComponent<game::MainMenuPanelHandler>();
    {
        // The shade is 350 wide and centred at x 175, so it covers the left edge of the screen
        // from 0 to 350. The title and the column of buttons use the same x to stay centred on it.
        GameObject* shade = UiLook::element(mainPanel, "welcomeShade", {0, 0.5f}, {350, 720}, {175, 0});
        plate(shade, ui::rgba8(4, 10, 24, 190));
        GameObject* titleBox = UiLook::element(mainPanel, "titleBox", {0, 1}, {340, 60}, {175, -130});
        auto* title = UiLook::label(titleBox, "gameTitle", "IRON PRECINCT", TextStyles::HeadingStyleA);
        title->setFontSize(38);
        title->setHorizontalOverflow(ui::HorizontalWrap::Overflow);
        GameObject* subBox = UiLook::element(mainPanel, "subtitleBox", {0, 1}, {340, 30}, {175, -168});
        auto* sub = UiLook::label(subBox, "subtitle", "GARAGE", TextStyles::HeadingStyleC);
        sub->setColor(UiLook::accentColor);
    }
    // Makes one button of the left column. Callers step y by 70, from -240 down to -380, and the
    // settings button continues at -450; a height of 58 leaves gaps of 12.
    auto side = [&](const char* name, const char* caption, float y, ui::Color colour) {
        return UiLook::button(mainPanel, name, caption, {0, 1}, {290, 58}, {175, y}, colour,
                              std::string(name) + " caption");
    };
    auto* arenas = side("openArenaPanel", "Arenas", -240, UiLook::buttonColor);
    wired(arenas, menu, [](MainMenuUIHandler& m) { m.openArenaPanel(); });
    auto* gift = side("achievementsButtonPressed", "Free Gift", -310, UiLook::confirmColor);
    wired(gift, welcome, [](game::MainMenuPanelHandler& w) { w.achievementsButtonPressed(); });
    welcome->mainMenuVideoButtons = {arenas->gameObject(), gift->gameObject()};
    auto* switchButton = side("SwitchFrontEnd", "Campaign", -380, ui::rgba8(120, 70, 200, 255));
    // Added directly rather than through wired, because it calls a free function and has no target
    // object that could disappear first.
    switchButton->onClick().addListener([] { requestFrontEndSwitch(FrontEnd::Campaign); });
    common::settingsButton(mainPanel, common::settingsPanel(), "Settings", {0, 1}, {290, 58}, {175, -450});
    content::promo::addCrossPromotion(mainPanel);

    // car garage and robot hangar
    GameObject* garageObj = panel(canvasObj, "garagePanel");
    auto* garage = garageObj->addComponent<game::GaragePanelHandlerCars>();
    buildBrowsePanel(garage, menu, "Robots >");
    GameObject* hangarObj = panel(canvasObj, "robotPanel");
    auto* hangar = hangarObj->addComponent<game::GaragePanelHandlerRobots>();
    buildBrowsePanel(hangar, menu, "Play >");
    // two gift buttons of the same kind, told apart by their captions
    static const char* rewardCaptions[2] = {"Free Gift", "Bonus Gift"};
    // The bound must match the caption table. The buttons lie 64 apart, at y -130 and -194, and
    // each passes its own index, which is also its position in allVideoAdButton.
    for (int i = 0; i < 2; ++i) {
        auto* reward =
            UiLook::button(hangarObj, "videoAdButtonPressed " + std::to_string(i), rewardCaptions[i], {0, 1},
                           {170, 52}, {105, -130 - 64.0f * static_cast<float>(i)}, UiLook::confirmColor,
                           "rewardCaption " + std::to_string(i));
        wired(reward, hangar, [i](game::GaragePanelHandlerRobots& h) { h.videoAdButtonPressed(i); });
        hangar->allVideoAdButton.emplace_back(reward->gameObject());
    }

    // arenas
    GameObject* arenaObj = panel(canvasObj, "arenaPanel");
    auto* arena = arenaObj->addComponent<game::ArenaSelectionPanelHandler>();
    buildArenaPanel(arenaObj, arena);

    const auto [bar, playButton] = buildBottomBar(canvasObj, menu);

    // Position in this list is the panel's number. The null entry holds slot 3 so that the arena
    // panel stays at index 4; removing it would move the arena panel to 3.
    menu->allPanels = {mainPanel, garageObj, hangarObj, nullptr, arenaObj};
    // The lists are copied because stands is a local that ends with this function. The models
    // themselves live on in the scene under their turntables.
    menu->allCars = stands.allCars;
    menu->allRobots = stands.allRobots;
    menu->allCarsUI = stands.allCarsUI;
    menu->allRobotsUI = stands.allRobotsUI;
    menu->plate = stands.plate;
    menu->carPlate = stands.carPlate;
    menu->robotPlate = stands.robotPlate;
    menu->garagePanel = garage;
    menu->mainMenuPanel = welcome;
    menu->robotSelectionPanel = hangar;
    menu->bottomButtonBar = bar;
    // Hidden only now, after their models are built. All three stands share the same spot, so
    // leaving these up would make them overlap the welcome stand.
    stands.carPlate->setActive(false);
    stands.robotPlate->setActive(false);

    // keys and pads: the arrows move over every button on show, Escape is the panel's back button
    auto* nav = canvasObj->addComponent<ui::FocusNavigator>();
    // PLAY is a sound starting point for the focus because the bottom bar is active from the
    // start, while every panel is still hidden.
    nav->firstSelected = playButton;
    // Only these two panels contain a "navigateBack" button, made by buildBrowsePanel. The result
    // of the lookup is used unchecked, so a panel added to this list must have a direct child of
    // that name with a Button on it.
    for (GameObject* browse : {garageObj, hangarObj})
        nav->cancelButtons.emplace_back(
            browse->transform()->find("navigateBack")->gameObject()->getComponent<ui::Button>());
}

} // namespace content::garage
