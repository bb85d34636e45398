/*
 * Builds the campaign's menu scene in code. It first registers the templates and pictures the
 * screens use, then creates the game registry, the sound player, two stands with their own
 * cameras, and one canvas holding a panel for each screen. Button handlers hold references to the
 * live menu objects, not raw pointers, and forward clicks to `MainUIHandler`, `MainMenuManager` or
 * a selection component. Each panel starts hidden, and the table given to `MainUIHandler` at the
 * end ties it to its screen. The order matters: pictures must be registered before the main screen
 * loads its backdrop, and the stands must exist before the selection screens are wired.
 */
#include "content/campaign/MainMenuScene.h"

#include <functional>
#include <string>
#include <utility>

#include "content/FrontEnds.h"
#include "content/campaign/CampaignData.h"
#include "content/campaign/ConsentScene.h"
#include "content/campaign/DisplayModels.h"
#include "content/campaign/LevelPictures.h"
#include "content/common/SettingsPanel.h"
#include "content/promo/CrossPromotion.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/frontend/BikeSelection.h"
#include "game/frontend/LevelButtonHandler.h"
#include "game/frontend/LevelUIHandler.h"
#include "game/frontend/MainMenuManager.h"
#include "game/frontend/MainUIHandler.h"
#include "game/frontend/RobotSelection.h"
#include "game/frontend/RotateBikeAndRobot.h"
#include "game/frontend/StatBar.h"
#include "game/frontend/StoreScreen.h"
#include "game/services/SoundManager.h"
#include "game/ui_framework/UiLook.h"

namespace content::campaign {

using engine::GameObject;
using game::MainUIHandler;
using game::TextStyles;
using game::UiLook;
using game::UIScreens;
namespace ui = engine::ui;

namespace {

// A button that calls `fn` on the live object behind `ref`.
template <class T, class Fn> ui::Button* wired(ui::Button* button, engine::Ref<T> ref, Fn fn) {
    // The listener captures the reference by value and looks the object up at click time. A click
    // that arrives after the object is gone finds null and does nothing, where a captured raw
    // pointer would dangle.
    button->onClick().addListener([ref, fn] {
        if (T* t = ref.get()) fn(*t);
    });
    // Handing the same button back lets a call wrap `UiLook::button` directly and still keep the
    // result, as the Stay button of the exit question does.
    return button;
}

// A full-screen panel of the menu, hidden until its screen is turned on.
GameObject* screenPanel(GameObject* canvas, const char* name) {
    // Shared by all the screens of the canvas. The panel is returned inactive, and nothing in this
    // scene builder turns it on again: that is left to the components that receive it.
    auto* panel = GameObject::create(name);
    panel->transform()->setParent(canvas->transform(), false);
    ui::rectTransformOf(panel)->stretch();
    panel->setActive(false);
    return panel;
}

// Adds the title bar across the top of a screen. The offset of -42 is half the bar's height of 84,
// which sets it flush with the top edge, so the two numbers have to change together.
void heading(GameObject* panel, const std::string& text) {
    GameObject* bar = UiLook::element(panel, "headingBar", {0.5f, 1}, {1280, 84}, {0, -42});
    auto* img = bar->addComponent<ui::Image>();
    img->setColor(ui::rgba8(6, 14, 32, 220));
    // The bar is decoration, so it must not take pointer input from controls near it.
    img->setRaycastTarget(false);
    auto* t = UiLook::label(bar, "heading", text, TextStyles::HeadingStyleA);
    t->setFontSize(44);
}

// The sound player of the campaign, with the shipped clips.
void addSoundManager() {
    // The holder carries the `SoundManager`, and each of its three audio sources sits on a child
    // object of its own.
    auto* holder = GameObject::create("SoundManager");
    // Captures `holder` by value and returns the new source, so that each field below is filled in
    // one step.
    auto source = [holder](const char* name) {
        auto* o = GameObject::create(name);
        o->transform()->setParent(holder->transform(), false);
        return o->addComponent<engine::AudioSource>();
    };
    auto* sound = holder->addComponent<game::SoundManager>();
    sound->bgAmbientCity = source("bgAmbientCity");
    sound->bgMission = source("bgMission");
    sound->effects = source("effects");
    // The clips come from the "sounds" folder beneath the application's data path.
    sound->useClipsFrom(engine::Application::dataPath() / "sounds");
}

// A turning stand far from the other one, its light and its own camera (off until its screen opens).
struct Stand {
    // Passed to the screen's selection component as `parentObj`; it turns by itself through
    // `RotateBikeAndRobot`.
    GameObject* turntable;
    // Returned inactive and passed to the selection component as `displayCamera`.
    GameObject* camera;
};

// Builds one stand round the world position `at`. `cameraDistance` is how far the camera stands
// out along +z, and `lookHeight` is the height it aims at; they differ per stand because a robot
// is taller than a bike. Floor, turntable and camera are placed relative to the root, while the
// aiming point is computed in world space and so has to add `at`.
Stand buildStand(const char* name, glm::vec3 at, float cameraDistance, float lookHeight) {
    auto* root = GameObject::create(name);
    root->transform()->setPosition(at);
    auto* floor = GameObject::create("floor");
    floor->transform()->setParent(root->transform(), false);
    floor->transform()->setLocalScale({160, 1, 160});
    floor->addComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Plane,
                                              glm::vec4(0.07f, 0.09f, 0.14f, 1));
    // the shipped turntable: a plinth with a gold ring, its top at the turning stand's height
    engine::instantiateModel(engine::modelPath("turntable"), at, glm::quat(1, 0, 0, 0), root->transform());

    auto* turntable = GameObject::create("parentObj");
    turntable->transform()->setParent(root->transform(), false);
    // 0.24 has to match the top of the plinth model: if that model's height changes, the display
    // model would float above it or sink into it.
    turntable->transform()->setLocalPosition({0, 0.24f, 0});
    turntable->addComponent<game::RotateBikeAndRobot>()->y = 0.6f;

    auto* cam = GameObject::create(std::string(name) + "Camera");
    cam->transform()->setParent(root->transform(), false);
    // The camera sits 0.6 above the height it aims at, so it looks slightly down. For the robot
    // stand (6.6, 1.3) that is a local position of (0, 1.9, 6.6), aimed at x = -0.26 * 6.6 =
    // -1.716. Because the sideways shift scales with the distance, both stands end up equally far
    // off centre on the screen.
    cam->transform()->setLocalPosition({0, lookHeight + 0.6f, cameraDistance});
    // the stand sits left of centre, clear of the figures on the right
    cam->transform()->lookAt(at + glm::vec3(-0.26f * cameraDistance, lookHeight, 0));
    auto* camera = cam->addComponent<engine::Camera>();
    camera->setDepth(1);
    camera->setFieldOfView(40);
    // The stands are 400 apart, so a far plane of 80 keeps each one out of the other's camera.
    // Moving them closer or raising this value has to respect that.
    camera->setFarClipPlane(80);
    camera->setBackgroundColor({0.05f, 0.08f, 0.14f, 1});
    // Both stand cameras start off, so that neither covers the screens that have no stand.
    cam->setActive(false);
    return {turntable, cam};
}

// The parts of a selection screen that still need wiring. It only carries pointers from
// `buildSelectionScreen` to `buildSelectionScreens` while the scene is being built and owns
// nothing.
struct SelectionScreen {
    GameObject* panel;
    ui::Button* previous;
    ui::Button* next;
    ui::Button* select;
    ui::Button* back;
    ui::Text* name;
    // In the order of the captions passed in; the caller assigns them to named fields by index.
    ui::Image* bars[4];
};

// Lays out what the robot and bike screens have in common, without attaching any behaviour.
// `captions` and `barNames` run in parallel and must both have four entries, since the loop below
// reads exactly four of each.
SelectionScreen buildSelectionScreen(GameObject* canvas, const char* panelName, const std::string& title,
                                     const char* backName, const char* captions[4], const char* barNames[4]) {
    SelectionScreen s{};
    s.panel = screenPanel(canvas, panelName);
    heading(s.panel, title);
    GameObject* card = UiLook::element(s.panel, "figures", {1, 0.5f}, {470, 470}, {-270, -5});
    UiLook::panelBackground(card)->setRaycastTarget(false);
    GameObject* nameBox = UiLook::element(card, "nameBox", {0.5f, 1}, {440, 60}, {0, -44});
    s.name = UiLook::label(nameBox, "characterName", "", TextStyles::HeadingStyleB);
    s.name->setFontSize(34);
    // The rows are 52 apart, at -110, -162, -214 and -266. With bars 34 high that leaves a gap of
    // 18 between them.
    for (int i = 0; i < 4; ++i)
        s.bars[i] = game::StatBar::build(card, barNames[i], captions[i], {0.5f, 1}, {420, 34},
                                         {0, -110 - float(i) * 52});
    s.previous = UiLook::button(s.panel, "OnPreviousClick", "<", {0, 0.5f}, {84, 84}, {80, 0},
                                UiLook::buttonColor, "previousCaption");
    // Anchored to the middle of the screen, not to its right edge, so that the two arrows flank
    // the stand on the left half. At a width of 1280 it is centred at x = 600, while the card with
    // the figures begins at 1280 - 270 - 235 = 775.
    s.next = UiLook::button(s.panel, "OnNextClick", ">", {0.5f, 0.5f}, {84, 84}, {-40, 0},
                            UiLook::buttonColor, "nextCaption");
    s.select = UiLook::button(card, "OnSelect", "Select", {0.5f, 0}, {300, 72}, {0, 64}, UiLook::confirmColor,
                              "selectCaption");
    s.back = UiLook::button(s.panel, "OnBack", "Back", {0, 0}, {200, 60}, {130, 50}, UiLook::cancelColor,
                            "backCaption");
    // The button is built under a common name and then renamed, so that the back button of each
    // selection screen has its own object name.
    s.back->gameObject()->setName(backName);
    return s;
}

// Gives a panel its focus handling. `first` may be null when the panel has no suitable button yet,
// as on the level screen, and `cancel` stays empty for panels without a back button.
void addNavigator(GameObject* panel, ui::Button* first, std::vector<engine::Ref<ui::Button>> cancel = {}) {
    auto* nav = panel->addComponent<ui::FocusNavigator>();
    nav->firstSelected = first;
    nav->cancelButtons = std::move(cancel);
}

} // namespace

namespace {

// A button handler that calls `fn` on the menu while it exists.
std::function<void()> call(const engine::Ref<MainUIHandler>& menu, void (MainUIHandler::*fn)()) {
    // Does for `MainUIHandler` member functions what `wired` does for lambdas: the reference is
    // copied into the handler and checked on each call, so a click without a living menu is
    // ignored.
    return [menu, fn] {
        if (MainUIHandler* m = menu.get()) (m->*fn)();
    };
}

// The main menu: a city picture behind the title and the buttons, the exit question over it.
GameObject* buildMainScreen(GameObject* canvas, const engine::Ref<MainUIHandler>& menu,
                            game::MainMenuManager*& mainMenu) {
    // The manager is passed back through `mainMenu` as well as being attached to the panel,
    // because its `loadingPanel` can only be set once the loading screen has been built.
    GameObject* mainPanel = screenPanel(canvas, "MAIN_MENU");
    {
        auto* backdrop = GameObject::create("backdrop");
        backdrop->transform()->setParent(mainPanel->transform(), false);
        ui::rectTransformOf(backdrop)->stretch();
        auto* img = backdrop->addComponent<ui::Image>();
        // Uses the picture of the last authored level. `back()` requires at least one level in the
        // authored data, and the sprite can only be found after `registerLevelPictures` has run.
        img->setSprite(
            engine::Resources::load<ui::Sprite>(std::string(game::LevelButtonHandler::kImageFolder) +
                                                authoredGameData().data.levelModel.back().imageLink));
        // Tints the picture darker, so that the title and buttons stand out against it.
        img->setColor({0.55f, 0.6f, 0.7f, 1});
        img->setRaycastTarget(false);
        GameObject* shade = UiLook::element(mainPanel, "menuShade", {0, 0.5f}, {520, 720}, {260, 0});
        auto* shadeImg = shade->addComponent<ui::Image>();
        shadeImg->setColor(ui::rgba8(4, 10, 24, 215));
        shadeImg->setRaycastTarget(false);
        GameObject* titleBox = UiLook::element(mainPanel, "titleBox", {0, 1}, {500, 90}, {260, -90});
        auto* title = UiLook::label(titleBox, "gameTitle", "IRON PRECINCT", TextStyles::HeadingStyleA);
        title->setFontSize(56);
        // Lets the large title run past its box, 500 wide, instead of breaking onto a second line.
        title->setHorizontalOverflow(ui::HorizontalWrap::Overflow);
        GameObject* subBox = UiLook::element(mainPanel, "subtitleBox", {0, 1}, {500, 34}, {260, -140});
        UiLook::label(subBox, "subtitle", "Campaign", TextStyles::HeadingStyleC);
    }
    // Creates one entry of the button column. The entries are 54 high and 62 apart (-204, -266,
    // -328 and so on), which leaves a gap of 8; a new entry means shifting every row beneath it.
    auto menuButton = [&](const char* name, const char* caption, float y, ui::Color colour) {
        return UiLook::button(mainPanel, name, caption, {0, 1}, {380, 54}, {260, y}, colour,
                              std::string(name) + "Caption");
    };
    auto* play = menuButton("Play", "Play", -204, UiLook::confirmColor);
    play->onClick().addListener(call(menu, &MainUIHandler::Play));
    menuButton("Store", "Store", -266, UiLook::buttonColor)
        ->onClick()
        .addListener(call(menu, &MainUIHandler::Store));
    menuButton("RateUS", "Rate us", -328, UiLook::buttonColor)
        ->onClick()
        .addListener(call(menu, &MainUIHandler::RateUS));
    menuButton("MoreGame", "More games", -390, UiLook::buttonColor)
        ->onClick()
        .addListener(call(menu, &MainUIHandler::MoreGame));
    // This button comes from the shared settings code and not from `menuButton`, so its size and
    // position are repeated by hand. At -452 it fills the row between "More games" at -390 and
    // "Garage" at -514.
    common::settingsButton(mainPanel, common::settingsPanel(), "Settings", {0, 1}, {380, 54}, {260, -452});
    auto* switchButton = menuButton("SwitchFrontEnd", "Garage", -514, ui::rgba8(120, 70, 200, 255));
    switchButton->onClick().addListener([] { requestFrontEndSwitch(FrontEnd::Garage); });
    // Gets its listener further down, once the `MainMenuManager` it calls exists.
    auto* exitButton = menuButton("OnExit", "Exit", -576, UiLook::cancelColor);
    content::promo::addCrossPromotion(mainPanel);

    // the exit question over the main menu
    mainMenu = mainPanel->addComponent<game::MainMenuManager>();
    // Exit, Leave and Stay all go through this manager, whereas most of the other buttons in the
    // column call `MainUIHandler`.
    engine::Ref<game::MainMenuManager> manager(mainMenu);
    wired(exitButton, manager, [](game::MainMenuManager& m) { m.OnExit(); });
    GameObject* exitPanel = GameObject::create("exitPanel");
    exitPanel->transform()->setParent(mainPanel->transform(), false);
    ui::rectTransformOf(exitPanel)->stretch();
    {
        auto* dim = exitPanel->addComponent<ui::Image>();
        dim->setColor(UiLook::dimColor); // and it catches the pointer, so the menu behind waits
        GameObject* box = UiLook::element(exitPanel, "exitBox", {0.5f, 0.5f}, {560, 260});
        UiLook::panelBackground(box);
        GameObject* q = UiLook::element(box, "questionBox", {0.5f, 1}, {520, 90}, {0, -70});
        UiLook::label(q, "question", "Leave the city to the gangs?", TextStyles::HeadingStyleB);
        auto* leave = wired(UiLook::button(box, "Leave", "Leave", {0.5f, 0}, {200, 64}, {-120, 60},
                                           UiLook::cancelColor, "leaveCaption"),
                            manager, [](game::MainMenuManager& m) { m.Leave(); });
        auto* stay = wired(UiLook::button(box, "Stay", "Stay", {0.5f, 0}, {200, 64}, {120, 60},
                                          UiLook::confirmColor, "stayCaption"),
                           manager, [](game::MainMenuManager& m) { m.Stay(); });
        (void)leave;
        // Focus starts on Stay, so confirming straight away does not leave the game by accident.
        addNavigator(exitPanel, stay);
    }
    exitPanel->setActive(false);
    // The manager needs the panel to show and hide the question; until then it stays inactive.
    mainMenu->exitPanel = exitPanel;
    addNavigator(mainPanel, play);

    return mainPanel;
}

// Robot and bike selection, each with its stand.
std::pair<GameObject*, GameObject*> buildSelectionScreens(GameObject* canvas,
                                                          const engine::Ref<MainUIHandler>& menu,
                                                          Stand& robotStand, Stand& bikeStand) {
    // Captions and bar names are matched by position, and the assignments below rely on the same
    // order. Index 3, for example, is captioned "Second wind" and becomes
    // `staminaRecoveryFillImage`. Reordering one list alone would put a figure under the wrong
    // caption.
    const char* robotCaptions[4] = {"Health", "Stamina", "Recovery", "Second wind"};
    const char* robotBars[4] = {"healthFillImage", "staminaFillImage", "healthRecoveryFillImage",
                                "staminaRecoveryFillImage"};
    SelectionScreen rs = buildSelectionScreen(canvas, "ROBOT_SELECTION", "Choose your robot",
                                              "robotSelectionBack", robotCaptions, robotBars);
    auto* robots = rs.panel->addComponent<game::RobotSelection>();
    robots->healthFillImage = rs.bars[0];
    robots->staminaFillImage = rs.bars[1];
    robots->healthRecoveryFillImage = rs.bars[2];
    robots->staminaRecoveryFillImage = rs.bars[3];
    const char* bikeCaptions[4] = {"Acceleration", "Brakes", "Top speed", "Handling"};
    const char* bikeBars[4] = {"accelerationFillImage", "brakingPowerFillImage", "topSpeedFillImage",
                               "handlingFillImage"};
    SelectionScreen bs = buildSelectionScreen(canvas, "BIKE_SELECTION", "Choose your bike",
                                              "bikeSelection_Back", bikeCaptions, bikeBars);
    auto* bikes = bs.panel->addComponent<game::BikeSelection>();
    bikes->accelerationFillImage = bs.bars[0];
    bikes->brakingPowerFillImage = bs.bars[1];
    bikes->topSpeedFillImage = bs.bars[2];
    bikes->handlingFillImage = bs.bars[3];
    // Both selection components are used through their base `CharacterSelection`, so one loop can
    // wire both screens. The pointers refer to locals and to the caller's stands, which is fine
    // only because no listener keeps a `Wiring`.
    struct Wiring {
        SelectionScreen* screen;
        game::CharacterSelection* selection;
        Stand* stand;
        void (MainUIHandler::*back)();
    };
    for (Wiring w : {Wiring{&rs, robots, &robotStand, &MainUIHandler::robotSelectionBack},
                     Wiring{&bs, bikes, &bikeStand, &MainUIHandler::bikeSelection_Back}}) {
        // The listeners copy this reference and not `w`, which is gone after each pass of the
        // loop.
        engine::Ref<game::CharacterSelection> sel(w.selection);
        w.selection->selectButton = w.screen->select->gameObject();
        // Ties the screen to its stand: the component receives the turntable and the camera, which
        // is still switched off.
        w.selection->parentObj = w.stand->turntable;
        w.selection->displayCamera = w.stand->camera;
        w.selection->nameText = w.screen->name;
        wired(w.screen->previous, sel, [](game::CharacterSelection& s) { s.OnPreviousClick(); });
        wired(w.screen->next, sel, [](game::CharacterSelection& s) { s.OnNextClick(); });
        wired(w.screen->select, sel, [](game::CharacterSelection& s) { s.OnSelect(); });
        // Going back changes the screen, so it is handled by the menu; the other three buttons act
        // on the selection itself.
        w.screen->back->onClick().addListener(call(menu, w.back));
        // Focus starts on Select, and the cancel input is tied to Back.
        addNavigator(w.screen->panel, w.screen->select, {w.screen->back});
    }

    return {rs.panel, bs.panel};
}

// Level selection.
GameObject* buildLevelScreen(GameObject* canvas, const engine::Ref<MainUIHandler>& menu) {
    // Two buttons lead away from this screen, Back and "Main menu", each with its own method on
    // the menu handler.
    GameObject* levelPanel = screenPanel(canvas, "LEVEL_SELECTION");
    heading(levelPanel, "Choose a level");
    GameObject* grid = UiLook::element(levelPanel, "parentForAllLevels", {0.5f, 1}, {1200, 500}, {0, -360});
    auto* levels = levelPanel->addComponent<game::LevelUIHandler>();
    // The grid is handed over empty. No level button is created here, only the place for them.
    levels->parentForAllLevels = grid;
    auto* levelBack = UiLook::button(levelPanel, "levelSelection_OnBackClick", "Back", {0, 0}, {200, 60},
                                     {130, 50}, UiLook::cancelColor, "backCaption");
    levelBack->onClick().addListener(call(menu, &MainUIHandler::levelSelection_OnBackClick));
    auto* levelMenu = UiLook::button(levelPanel, "levelSelection_OnLevelSelectionBack", "Main menu", {1, 0},
                                     {220, 56}, {-130, 86}, UiLook::buttonColor, "menuCaption");
    levelMenu->onClick().addListener(call(menu, &MainUIHandler::levelSelection_OnLevelSelectionBack));
    // There is no first selection to name, because the grid has no buttons yet at this point. Only
    // the cancel button is known.
    addNavigator(levelPanel, nullptr, {levelBack});

    return levelPanel;
}

// The store: every robot and bike with its figures.
GameObject* buildStoreScreen(GameObject* canvas, const engine::Ref<MainUIHandler>& menu) {
    // Only the frame of the store is built here: titles, two empty lists, a note and the way back.
    // `StoreScreen` receives the lists.
    GameObject* storePanel = screenPanel(canvas, "STORE");
    heading(storePanel, "Police garage");
    {
        // The rows are stacked by hand, measured from the top. The robots' title covers 93 to 127
        // and its list 132 to 332; the bikes' title covers 339 to 373 and its list 378 to 578.
        // Making one list taller means moving everything beneath it.
        GameObject* robotsTitle =
            UiLook::element(storePanel, "robotsTitleBox", {0.5f, 1}, {1200, 34}, {0, -110});
        UiLook::label(robotsTitle, "robotsTitle", "Robots", TextStyles::HeadingStyleC,
                      ui::TextAnchor::MiddleLeft);
        GameObject* robotList = UiLook::element(storePanel, "robotList", {0.5f, 1}, {1200, 200}, {0, -232});
        GameObject* bikesTitle =
            UiLook::element(storePanel, "bikesTitleBox", {0.5f, 1}, {1200, 34}, {0, -356});
        UiLook::label(bikesTitle, "bikesTitle", "Bikes", TextStyles::HeadingStyleC,
                      ui::TextAnchor::MiddleLeft);
        GameObject* bikeList = UiLook::element(storePanel, "bikeList", {0.5f, 1}, {1200, 200}, {0, -478});
        auto* store = storePanel->addComponent<game::StoreScreen>();
        store->robotList = robotList;
        store->bikeList = bikeList;
        GameObject* noteBox = UiLook::element(storePanel, "noteBox", {0.5f, 0}, {700, 30}, {0, 52});
        UiLook::label(noteBox, "note", "Every unit is on duty for free: pick yours before each level.",
                      TextStyles::ContentStyleB);
    }
    auto* storeBack = UiLook::button(storePanel, "storeBack", "Back", {0, 0}, {200, 60}, {130, 50},
                                     UiLook::cancelColor, "backCaption");
    storeBack->onClick().addListener(call(menu, &MainUIHandler::storeBack));
    // Back is the only button this function creates, so it serves both as the first selection and
    // as the cancel button.
    addNavigator(storePanel, storeBack, {storeBack});

    return storePanel;
}

// Loading: shown for the last frame before the gameplay scene replaces the menu.
GameObject* buildLoadingScreen(GameObject* canvas) {
    // The fill is fully opaque (alpha 255), so nothing of the menu shows through. The panel has no
    // buttons and therefore gets no navigator.
    GameObject* loadingPanel = screenPanel(canvas, "LOADING");
    {
        auto* dim = loadingPanel->addComponent<ui::Image>();
        dim->setColor(ui::rgba8(4, 8, 18, 255));
        GameObject* box = UiLook::element(loadingPanel, "loadingBox", {0.5f, 0.5f}, {800, 80});
        UiLook::label(box, "loadingText", "Deploying to the city...", TextStyles::HeadingStyleB);
    }

    return loadingPanel;
}

} // namespace

// Assembles the whole scene. The three registrations come first because the screens look up what
// they register by name; the backdrop picture is already loaded while the main screen is being
// built.
void buildMainMenuScene() {
    registerDisplayModels();
    registerLevelTemplate();
    registerLevelPictures();

    addCampaignRegistry(GameObject::create("GameManager"));
    addSoundManager();

    // --- the 3D part: a backdrop camera and the two stands
    auto* sun = GameObject::create("Directional Light");
    sun->transform()->setEulerAngles({38, 150, 0}); // from behind the stand cameras, over the left shoulder
    sun->addComponent<engine::Light>();
    auto* mainCam = GameObject::create("Main Camera");
    mainCam->setTag("MainCamera");
    mainCam->addComponent<engine::Camera>()->setBackgroundColor({0.02f, 0.05f, 0.1f, 1});
    mainCam->transform()->setPosition({0, -1000, 0}); // the screens without a stand show only their colour
    // The distances and heights are framed per model: the robot is viewed from 6.6 at a height of
    // 1.3, the lower bike from 6.4 at 0.8.
    Stand robotStand = buildStand("RobotStand", {0, 0, 0}, 6.6f, 1.3f);
    Stand bikeStand = buildStand("BikeStand", {400, 0, 0}, 6.4f, 0.8f);

    // --- the interface
    GameObject* canvas = GameObject::create("MainMenuCanvas");
    auto* c = canvas->addComponent<ui::Canvas>();
    c->setScaleMode(ui::CanvasScaleMode::ScaleWithScreenSize);
    // All sizes and offsets in the screens are in units of this 1280 by 720 layout. On a 1920 by
    // 1080 display they are scaled by 1.5.
    c->setReferenceResolution({1280, 720});
    c->setMatchWidthOrHeight(0.5f);

    // The handler sits on an object of its own, outside the panels, so hiding a screen does not
    // switch it off. It has to exist before the screens are built, since their buttons capture a
    // reference to it.
    auto* handler = GameObject::create("MainUIHandler")->addComponent<MainUIHandler>();
    const engine::Ref<MainUIHandler> menu(handler);
    // Filled in by `buildMainScreen`; it must not be used before that call.
    game::MainMenuManager* mainMenu = nullptr;
    GameObject* mainPanel = buildMainScreen(canvas, menu, mainMenu);
    const auto [robotPanel, bikePanel] = buildSelectionScreens(canvas, menu, robotStand, bikeStand);
    GameObject* levelPanel = buildLevelScreen(canvas, menu);
    GameObject* storePanel = buildStoreScreen(canvas, menu);
    GameObject* loadingPanel = buildLoadingScreen(canvas);
    // The loading panel is used in two places: by the manager here and as the `LOADING` entry in
    // the table below.
    mainMenu->loadingPanel = loadingPanel;

    // Ties each panel to its screen value. A new screen needs an entry here as well as a panel,
    // because panels are created hidden and the handler knows them only through this table.
    handler->mainUIModel = {
        {mainPanel, UIScreens::MAIN_MENU},      {robotPanel, UIScreens::ROBOT_SELECTION},
        {bikePanel, UIScreens::BIKE_SELECTION}, {levelPanel, UIScreens::LEVEL_SELECTION},
        {storePanel, UIScreens::STORE},         {loadingPanel, UIScreens::LOADING},
    };

    // the terms stay readable from the menu
    buildConsentInterface();
}

} // namespace content::campaign
