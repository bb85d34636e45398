/*
 * Assembles a playable scene around a player with two bodies, a robot and a car: cameras, HUD,
 * panels, both bodies, form switch, tutorial, traffic and opponents. The builders pass one Play
 * record along and read pieces stored by earlier ones, so their order in buildGaragePlayer
 * matters; the panels, for instance, need the HUD, and the form switch needs the cameras, control
 * sets and bodies. Settings choose the place, the opponents and whether the tutorial may run.
 * buildGarageGamePlay is the city variant: it builds a city, fills the settings from its layout,
 * then calls the shared builder.
 */
#include "content/garage/GarageGamePlay.h"
#include "content/garage/GarageUiParts.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/city/City.h"
#include "content/city/CityEdges.h"
#include "content/common/Effects.h"
#include "content/common/HudParts.h"
#include "content/common/PanelParts.h"
#include "content/common/PausePanel.h"
#include "content/common/RobotParts.h"
#include "content/common/SceneParts.h"
#include "content/opponents/Opponents.h"
#include "engine/animation/HumanoidRig.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/particles/ParticlePresets.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ai/LegacyEnemyAi.h"
#include "game/data/GlobalDataHandler.h"
#include "game/data/GlobalGameManager.h"
#include "game/data/ProgressPrefs.h"
#include "game/gameplay/CursorLockHide.h"
#include "game/gameplay/EngineSound.h"
#include "game/gameplay/RobotCharacterController.h"
#include "game/gameplay/garage/CarMovementWatcher.h"
#include "game/gameplay/garage/EnemyCarHealthSystem.h"
#include "game/gameplay/garage/EnemyCarWaves.h"
#include "game/gameplay/garage/GarageControlsInput.h"
#include "game/gameplay/garage/GarageHudLink.h"
#include "game/gameplay/garage/GaragePlayFlow.h"
#include "game/gameplay/garage/GaragePlayerDeath.h"
#include "game/gameplay/garage/GuardPosts.h"
#include "game/gameplay/garage/KilometersHandler.h"
#include "game/gameplay/garage/PlayCounters.h"
#include "game/gameplay/garage/PlayerCarHealth.h"
#include "game/gameplay/garage/PlayerManager.h"
#include "game/gameplay/garage/RamDamage.h"
#include "game/gameplay/garage/SoldierRunOver.h"
#include "game/gameplay/garage/StuntAndDistanceManager.h"
#include "game/missions/ArrowScript.h"
#include "game/missions/ArrowsVicinityCheck.h"
#include "game/missions/GarageTutorialSteps.h"
#include "game/missions/MiniTutorial.h"
#include "game/missions/ReachPoint.h"
#include "game/missions/TutorialManager.h"
#include "game/ui_framework/UiLook.h"
#include "kits/minimap/MinimapBlip.h"
#include "kits/minimap/MinimapView.h"
#include "kits/shooter/ShooterManager.h"
#include "kits/shooter/ThirdPersonCamera.h"
#include "kits/touch/TouchControls.h"
#include "kits/vehicles/AiCarDriver.h"
#include "kits/vehicles/ChaseCamera.h"
#include "kits/vehicles/RaycastVehicle.h"
#include "kits/vehicles/VehicleSetup.h"

namespace content::garage {

using common::findDescendant;
using common::formCamera;
using engine::GameObject;
using engine::Transform;
using game::UiLook;
using kits::touch::Action;
namespace ui = engine::ui;

namespace {

// The garage's cars by catalogue number, and its robots.
const char* const kCarModels[] = {"car_police", "car_sports", "car_van",
                                  "car_muscle", "car_suv",    "car_pickup"};
// The equipped number is clamped to this count and then used as an index into kCarModels, so the
// count must match the number of names there.
constexpr int kCars = 6;
// Robot models are found by name, "garage_robot_0" to "garage_robot_4", so raising this count
// needs a further model of that pattern.
constexpr int kRobots = 5;

// Reads the equipped car or robot key as a number and clamps it into the catalogue: for cars "9"
// becomes 5 and "-1" becomes 0. With no manager, no controller or no key the answer is 0, so
// callers can use the result as an index without checking it.
int equippedIndex(bool car) {
    auto* ggm = game::GlobalGameManager::Instance();
    auto* s = ggm ? ggm->gameStateController.get() : nullptr;
    if (!s) return 0;
    const auto key = car ? s->getEquippedCarKey(true) : s->getEquippedRobotKey(true);
    try {
        return key ? std::clamp(std::stoi(*key), 0, (car ? kCars : kRobots) - 1) : 0;
    } catch (...) {
        // std::stoi throws on text that does not begin with a number and on numbers too large for
        // an int; both fall back to the first model.
        return 0;
    }
}

// Started straight into play (no splash before): the garage's data managers and their load.
void ensureGarageData() {
    // Coming from a scene that already made the manager, its data is kept; a second set of
    // managers and a second load are not started.
    if (game::GlobalGameManager::Instance()) return;
    GameObject::create("GlobalGameManager")->addComponent<game::GlobalGameManager>();
    auto* handler = GameObject::create("GlobalDataHandler")->addComponent<game::GlobalDataHandler>();
    handler->startRoutine(handler->initGlobalDataHandler());
}

// A car of the garage (or of the street) with its model, wheels turning under it.
kits::vehicles::RaycastVehicle* buildCar(GameObject* root, const std::string& model) {
    // Builds the model under `root`, makes `root` a vehicle and ties the model's wheels to the
    // vehicle's. Callers go on to tune the returned vehicle and add their own components to the
    // same root.
    GameObject* built = engine::instantiateModel(engine::modelPath(model), glm::vec3(0),
                                                 glm::quat(1, 0, 0, 0), root->transform());
    built->transform()->setLocalPosition(glm::vec3(0));
    auto* v = kits::vehicles::addCar(root);
    // each wheel setting takes the model's wheel on the same corner
    for (auto& w : v->wheels)
        for (const char* n : {"wheelFL", "wheelFR", "wheelRL", "wheelRR"})
            if (Transform* t = findDescendant(built->transform(), n)) {
                // Corners are matched by the signs of x and z, not by the wheel's name: a wheel at
                // x 0.8, z -1.3 goes to the setting whose connection has positive x and
                // non-positive z. This relies on both positions being measured from the car's
                // centre. A model lacking one of the wheels leaves that setting's visual
                // untouched.
                const glm::vec3 p = t->localPosition();
                if ((p.x > 0) == (w.connection.x > 0) && (p.z > 0) == (w.connection.z > 0)) w.visual = t;
            }
    return v;
}

// The pieces of the play scene that the later steps wire together.
struct Play {
    // These are plain pointers that own nothing, null until the builder responsible has run. The
    // record itself is a local of buildGaragePlayer and is gone once the scene is built, so
    // callbacks must copy the pointers they need and never capture the record.
    GameObject* hud = nullptr;
    kits::shooter::ThirdPersonCamera* orbit = nullptr;
    kits::vehicles::ChaseCamera* chase = nullptr;
    engine::Camera *robotCam = nullptr, *carCam = nullptr, *menuCam = nullptr;
    kits::minimap::MinimapView* minimap = nullptr;
    GameObject* marker = nullptr;
    GameObject *coinHolder = nullptr, *fuelHolder = nullptr, *powerBar = nullptr, *healthBar = nullptr;
    ui::Image* powerImage = nullptr;
    ui::Slider* slider = nullptr;
    GameObject *driftUI = nullptr, *flyUI = nullptr;
    ui::Text *driftText = nullptr, *flyText = nullptr;
    common::ControlSet robotSet, carSet;
    game::GarageControlsInput* input = nullptr;
    ui::Button *transformButton = nullptr, *pauseButton = nullptr;
    GameObject* tutorialHolder = nullptr;
    ui::Text* tutorialText = nullptr;
    game::GaragePlayFlow* flow = nullptr;
    game::CursorLockHide* cursor = nullptr;
    game::GaragePlayerDeath* death = nullptr;
    GameObject *pausePanel = nullptr, *wreckPanel = nullptr;
    GameObject* robot = nullptr;
    game::RobotCharacterController* character = nullptr;
    // Position in these lists is the catalogue number, which is how the selected car and robot are
    // picked out later. carBodies runs parallel to cars: entry 3 of both belongs to the same car.
    std::vector<engine::Ref<GameObject>> robotModels, cars;
    std::vector<engine::Ref<kits::vehicles::RaycastVehicle>> carBodies;
    game::PlayerManager* manager = nullptr;
    game::StuntAndDistanceManager* stunts = nullptr;
};

void buildCameras(Play& p) {
    p.robotCam = formCamera("robotCamera");
    p.orbit = p.robotCam->gameObject()->addComponent<kits::shooter::ThirdPersonCamera>();
    p.carCam = formCamera("carCamera");
    p.chase = p.carCam->gameObject()->addComponent<kits::vehicles::ChaseCamera>();
    p.menuCam = formCamera("ingameUICamera");
    p.minimap = GameObject::create("Minimap")->addComponent<kits::minimap::MinimapView>();
    // the corner map sits below the transform and pause buttons, with the top bar over them or not
    p.minimap->viewport = {0.79f, 0.40f, 0.19f, 0.34f};
    // The minimap may already have its camera by now, so the new viewport is handed to it directly
    // as well as stored. It spans 0.79 to 0.98 across and 0.40 to 0.74 in height, as fractions of
    // the screen.
    if (auto* mapCam = p.minimap->getComponent<engine::Camera>()) mapCam->setRect(p.minimap->viewport);
    p.marker = GameObject::create("minimapPlayer");
}

// Counters, the car's power bar and the robot's health bar, the meters and the two forms' control sets.
void buildHud(Play& p) {
    p.hud = common::hudCanvas();
    auto* counters = p.hud->addComponent<game::PlayCounters>();
    // Builds one captioned counter and returns its text for PlayCounters. The plate goes out
    // through `holder`, a reference into the play record, because GarageHudLink later needs the
    // plate rather than the text.
    const auto counter = [&](const char* name, const char* caption, float x, GameObject*& holder) {
        holder = UiLook::element(p.hud, name, {0.f, 1.f}, {230, 40}, {x, -30});
        common::plate(holder, ui::Color{0.05f, 0.08f, 0.16f, 0.6f});
        auto* t =
            UiLook::label(holder, std::string(name) + "Value", caption, game::TextStyles::ContentStyleA);
        t->setFontSize(22);
        return t;
    };
    counters->coins = counter("coinText", "COINS", 130, p.coinHolder);
    counters->fuel = counter("fuelText", "FUEL", 370, p.fuelHolder);

    p.powerBar = UiLook::element(p.hud, "powerPanel", {0.f, 1.f}, {470, 22}, {250, -70});
    common::plate(p.powerBar, ui::Color{0.1f, 0.1f, 0.12f, 0.75f});
    auto* powerFill = UiLook::element(p.powerBar, "powerPanelFiller", {0.f, 0.5f}, {470, 16});
    ui::rectTransformOf(powerFill)->stretch(3, 3, 3, 3);
    p.powerImage = common::plate(powerFill, ui::Color{1.f, 0.55f, 0.1f, 1});
    // A filled image shows only part of itself, which makes it a gauge. All the garage's cars are
    // given this same image as their power bar.
    p.powerImage->setType(ui::ImageType::Filled);
    p.powerImage->setFillMethod(ui::FillMethod::Horizontal);
    // The robot's health bar has the same size and place as the car's power bar above; they do not
    // clash because each is hung under its own form's control set further down.
    p.slider = common::healthBar(p.hud, {470, 22}, {250, -70});
    p.healthBar = p.slider->gameObject();

    p.driftText = common::meter(p.hud, "driftTimeUI", "DRIFT", {-120, -128}, p.driftUI);
    p.flyText = common::meter(p.hud, "flyTimeUI", "AIR", {120, -128}, p.flyUI);

    p.robotSet =
        common::controlSet(p.hud, "robotStuff",
                           "WASD move · mouse look · LMB/F fire · RMB/Z aim · Space jump · Shift sprint · "
                           "Ctrl roll · Q/E melee · G power-up · T car · Esc pause",
                           common::robotButtons(), true);
    // The drift button has to stay first in this list: the tutorial's drift step highlights
    // buttons[0] of the car's set.
    p.carSet =
        common::controlSet(p.hud, "carstuff",
                           "W/S throttle and brake · A/D steer · Space handbrake (drift) · Shift boost · "
                           "T robot · Esc pause",
                           {{Action::Brake, "DRIFT"}, {Action::Boost, "BOOST"}});
    // Each bar becomes part of its form's control set, so switching a set off takes its bar with
    // it and only the current form's bar shows in the shared place.
    p.powerBar->transform()->setParent(p.carSet.root->transform(), true);
    p.healthBar->transform()->setParent(p.robotSet.root->transform(), true);

    // the tutorial's instruction
    // narrow enough to stay clear of the corner map on the right
    p.tutorialHolder = UiLook::element(p.hud, "disText", {0.5f, 1.f}, {720, 96}, {0, -245});
    UiLook::panelBackground(p.tutorialHolder, ui::Color{0.05f, 0.1f, 0.22f, 0.82f});
    p.tutorialText = UiLook::label(p.tutorialHolder, "disTextValue", "", game::TextStyles::ContentStyleA);
    p.tutorialText->setFontSize(24);
    // The text has its own switch besides the plate's. Each tutorial step receives the text as its
    // disText and the plate among the pieces it turns on and off.
    p.tutorialText->gameObject()->setActive(false);
    p.tutorialHolder->setActive(false);
}

// The transform and pause buttons, the pause panel and the wreck panel, all answered by the scene's flow.
void buildPanels(Play& p) {
    // The input component is made here because the buttons and the wreck panel refer to it, but
    // its manager and cameras are only filled in by buildManager.
    p.input = GameObject::create("GarageControls")->addComponent<game::GarageControlsInput>();
    p.transformButton =
        UiLook::button(p.hud, "TransforPlayer", "CAR / ROBOT (T)", {1.f, 1.f}, {250, 64}, {-222, -52});
    p.transformButton->onClick().addListener([input = p.input] { input->Transform(); });
    if (auto* caption = p.transformButton->gameObject()->getComponentInChildren<ui::Text>())
        caption->setFontSize(22);
    p.pauseButton = UiLook::button(p.hud, "OnPause", "II", {1.f, 1.f}, {64, 64}, {-44, -52});

    p.flow = GameObject::create("GaragePlayFlow")->addComponent<game::GaragePlayFlow>();
    auto pause = common::pausePanel(p.hud, {game::Body::Robot, game::Body::Car}, {Action::Transform});
    // Asked when needed rather than fixed now, since the player may have changed form since the
    // panel was built. Without a PlayerManager the robot's help is given.
    pause.controlsHelp->activeBody = [] {
        auto* forms = game::PlayerManager::Instance();
        return forms && forms->playerState == game::PlayerManager::Player::car ? game::Body::Car
                                                                               : game::Body::Robot;
    };
    // The handlers below hold this reference by value and test it before each call, so they do
    // nothing to the flow once the reference has become empty.
    engine::Ref<game::GaragePlayFlow> flow(p.flow);
    p.flow->pausePanel = pause.panel;
    p.pausePanel = pause.panel;
    p.pauseButton->onClick().addListener([flow] {
        if (flow) flow->OnPause();
    });
    pause.resume->onClick().addListener([flow] {
        if (flow) flow->OnResume();
    });
    // Resume moves left of centre to make room for the GARAGE button, which is 220 wide around 130
    // and so begins 20 to the right of the middle.
    ui::rectTransformOf(pause.resume->gameObject())->setAnchoredPosition({-130, 52});
    auto* garage = UiLook::button(pause.panel, "OnGarage", "GARAGE", {0.5f, 0.f}, {220, 64}, {130, 52});
    garage->onClick().addListener([flow] {
        // The flow is left before the menu is asked for. The menu is loaded even if the flow no
        // longer exists.
        if (flow) flow->leave();
        engine::SceneManager::loadScene("MainMenu");
    });
    p.input->onPause = [flow] {
        if (flow) flow->Toggle();
    };
    p.cursor = GameObject::create("CursorLockHide")->addComponent<game::CursorLockHide>();
    // This sets the whole list, and the wreck panel is appended to it below; assigning it again
    // after that would drop the wreck panel from the cursor's care.
    p.cursor->panels = {pause.panel};

    // the wreck panel: the player's health or the car's power has run out
    auto* wreckPanel = common::modalPanel(p.hud, "wreckPanel", "WRECKED", {640, 330});
    common::panelBody(wreckPanel, "Your power ran out.", {600, 60}, {0, 30})->setFontSize(24);
    auto* death = GameObject::create("GaragePlayerDeath")->addComponent<game::GaragePlayerDeath>();
    // Only part of the death handler is wired here. Its robot is filled in by buildRobot, which
    // must therefore run after this builder.
    death->flow = p.flow;
    auto* revive = UiLook::button(wreckPanel, "WatchVideoClick", "REVIVE (VIDEO)", {0.5f, 0.f}, {250, 64},
                                  {0, 130}, UiLook::confirmColor);
    revive->onClick().addListener([death] { death->Revive(); });
    auto* retry = UiLook::button(wreckPanel, "Restart", "RETRY", {0.5f, 0.f}, {190, 64}, {-105, 50});
    retry->onClick().addListener([death] { death->Retry(); });
    auto* back = UiLook::button(wreckPanel, "Back", "GARAGE", {0.5f, 0.f}, {190, 64}, {105, 50});
    back->onClick().addListener([death] { death->BackToGarage(); });
    death->panel = wreckPanel;
    death->reviveButton = revive->gameObject();
    death->controls = {p.input};
    death->wreckEffect = common::effect("explosion", 2.5f);
    p.cursor->panels.push_back(wreckPanel);
    p.death = death;
    p.wreckPanel = wreckPanel;
}

// The robot: one walking form wearing the equipped robot's model, armed like the campaign's.
void buildRobot(Play& p, const GaragePlaySettings& settings, int robotIndex) {
    // The heading is in degrees about the up axis, with forward along +z: 0 faces +z and 90 faces
    // +x.
    const glm::quat facing = glm::angleAxis(glm::radians(settings.heading), glm::vec3(0, 1, 0));
    p.robot = GameObject::create("robot");
    p.robot->setTag("Player");
    p.robot->transform()->setPositionAndRotation(settings.spawn, facing);
    Transform* worn = nullptr;
    // Every robot model is built, each under a hidden holder of its own, so that the holder's
    // place in robotModels equals its catalogue number. PlayerManager receives the whole list
    // together with the selected number.
    for (int i = 0; i < kRobots; ++i) {
        auto* holder = GameObject::create("allRobots " + std::to_string(i));
        holder->transform()->setParent(p.robot->transform(), false);
        GameObject* built =
            engine::instantiateModel(engine::modelPath("garage_robot_" + std::to_string(i)), glm::vec3(0),
                                     glm::quat(1, 0, 0, 0), holder->transform());
        built->transform()->setLocalPosition(glm::vec3(0));
        if (i == robotIndex) {
            // only the worn model is animated: the controller drives the first rig it finds
            engine::HumanoidRig::attach(built);
            worn = built->transform();
        }
        holder->setActive(false);
        p.robotModels.push_back(holder);
    }
    common::RobotSetup setup;
    setup.health = 200.f;
    setup.damage = 15;
    setup.healthBar = p.slider;
    // robotIndex is already clamped to the catalogue, so `worn` is normally set; the robot's own
    // transform is only the fallback. The setup uses the slider from buildHud, which has to exist
    // by now.
    p.character = common::robotForm(p.robot, worn ? worn : p.robot->transform(), setup);
    p.death->robot = p.character;
    // Switched off only after all its parts are attached. The cars are left off in the same way,
    // so neither form is in play until one of them is turned on.
    p.robot->setActive(false);
}

// The cars: every garage car, the equipped one in play.
void buildCars(Play& p, const GaragePlaySettings& settings) {
    const glm::quat facing = glm::angleAxis(glm::radians(settings.heading), glm::vec3(0, 1, 0));
    for (int i = 0; i < kCars; ++i) {
        auto* c = GameObject::create("PoliceCars " + std::to_string(i));
        c->setTag("Player");
        // The car starts 0.2 above the spawn point and settles onto its wheels, instead of
        // beginning with them sunk in the road.
        c->transform()->setPositionAndRotation(settings.spawn + glm::vec3(0, 0.2f, 0), facing);
        auto* v = buildCar(c, kCarModels[i]);
        // tuned for sliding: the handbrake lets the rear go, steering catches it again
        v->driftFriction = 1.05f;
        // Against the drift value of 1.05 this leaves less than half the normal grip during a
        // slide, so changing one of the two alters how sharply the rear breaks away.
        v->wheelFriction = 2.4f;
        v->maxTurnRate = 80.f;
        auto* health = c->addComponent<game::PlayerCarHealth>();
        health->health = {100, 100};
        c->addComponent<game::SoldierRunOver>();
        health->powerPanelFiller = p.powerImage;
        c->addComponent<engine::AudioSource>()->setClip(common::clip("engineSound"));
        c->addComponent<game::EngineSound>();
        c->setActive(false);
        // Both lists grow in the same pass, which keeps their indices equal to the catalogue
        // number and to each other.
        p.cars.push_back(c);
        p.carBodies.push_back(v);
    }
    // The link is made here, after the cars and the robot, because it takes the robot's controller
    // and the health component of every car. It also gets the HUD pieces from the earlier
    // builders: counters, bars and the two corner buttons.
    auto* hudLink = p.hud->addComponent<game::GarageHudLink>();
    hudLink->ownCounters = {p.coinHolder, p.fuelHolder};
    hudLink->ownBars = {p.powerBar, p.healthBar};
    hudLink->belowTopBar = {p.transformButton->gameObject(), p.pauseButton->gameObject()};
    hudLink->robot = p.character;
    for (auto& c : p.cars)
        hudLink->cars.push_back(c->getComponent<game::PlayerCarHealth>());
}

// The form switch, the controls and the meters.
void buildManager(Play& p, int carIndex, int robotIndex) {
    // Hands the form switch everything belonging to each body: the lists of models, the equipped
    // numbers, and a control set with its camera per form. The carIndex and robotIndex given here
    // must refer to the order of those lists.
    auto* pm = GameObject::create("PlayerManager")->addComponent<game::PlayerManager>();
    pm->robot = p.robot;
    pm->PoliceCars = p.cars;
    pm->allRobots = p.robotModels;
    pm->selectedCar = carIndex;
    pm->selectedRobot = robotIndex;
    pm->carstuff = {p.carSet.root, p.carCam->gameObject()};
    pm->robotStuff = {p.robotSet.root, p.robotCam->gameObject()};
    pm->minimapPlayer = p.marker;
    pm->carCamera = p.carCam->gameObject();
    pm->robotCamera = p.robotCam->gameObject();
    pm->ingameUICamera = p.menuCam;
    pm->map = p.minimap;
    p.manager = pm;

    // Completes the input component begun in buildPanels, which had neither manager nor cameras
    // until now.
    p.input->manager = pm;
    p.input->robotCamera = p.orbit;
    p.input->carCamera = p.chase;
    auto* robotAudio = p.robot->getComponent<engine::AudioSource>();
    // The captures are copies, as the play record will be gone when this runs. The sound goes
    // through the robot's audio source for both directions of the change, while the particles
    // appear one unit above whichever body is current, and are left out when there is none.
    p.input->onTransform = [robotAudio, sound = common::clip("transform"), pm] {
        common::playEffect(sound, robotAudio);
        if (Transform* at = pm->currentPlayer.get())
            engine::ParticlePresets::spawn("transformation", at->position() + glm::vec3(0, 1, 0));
    };
    p.orbit->target = p.robot->transform();

    auto* meters = GameObject::create("StuntAndDistanceManager");
    p.stunts = meters->addComponent<game::StuntAndDistanceManager>();
    p.stunts->allCars = p.carBodies;
    p.stunts->driftTimeUI = p.driftUI;
    p.stunts->flyTimeUI = p.flyUI;
    p.stunts->driftText = p.driftText;
    p.stunts->flytext = p.flyText;
    // In C++17 the right side of an assignment is evaluated first, so the kilometre handler is
    // added before the watcher that refers to it.
    meters->addComponent<game::CarMovementWatcher>()->kilometers =
        meters->addComponent<game::KilometersHandler>();
}

// The finish of the tutorial's drive: a reach point on the road ahead (it stops the car dead and goes out
// when reached), its gate and beacon shown from 150 m, a dot on the corner map.
GameObject* tutorialGoal(const Play& p, const GaragePlaySettings& settings, int carIndex) {
    // The goal carries the tag, the trigger and the reach logic; what the player sees in the
    // street hangs below it on `sign`, so the sign can be hidden without disabling the goal.
    auto* goal = GameObject::create("TutorialMarker");
    goal->setTag("ReachPoint");
    goal->transform()->setPosition(settings.tutorialMarker);
    auto* sign = GameObject::create("sign"); // the first child: what the vicinity check shows
    sign->transform()->setParent(goal->transform(), false);
    GameObject* gate = engine::instantiateModel(engine::modelPath("mission_marker"), settings.tutorialMarker,
                                                glm::quat(1, 0, 0, 0), sign->transform());
    gate->transform()->setLocalPosition(glm::vec3(0));
    auto* beacon = GameObject::create("beacon");
    beacon->transform()->setParent(sign->transform(), false);
    beacon->transform()->setLocalPosition({0, 6, 0});
    beacon->transform()->setLocalScale({1.2f, 12.f, 1.2f});
    auto* glow = beacon->addComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Cylinder,
                                                            glm::vec4(1.f, 0.85f, 0.1f, 1));
    glow->material().unlit = true;
    glow->material().emission = glm::vec3(1.f, 0.85f, 0.1f);
    auto* dot = GameObject::create("mapDot");
    dot->setLayer(kits::minimap::MinimapView::kMarkerLayer);
    // The dot hangs on the goal and not on the sign, so it stays on the map while the sign is
    // hidden by distance. It is added after the sign, which must remain the first child.
    dot->transform()->setParent(goal->transform(), false);
    dot->transform()->setLocalPosition({0, 78, 0});
    dot->transform()->setLocalScale({7, 0.5f, 7});
    dot->addComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Sphere, glm::vec4(1.f, 0.85f, 0.1f, 1))
        ->material()
        .unlit = true;
    auto* zone = goal->addComponent<engine::BoxCollider>();
    // With its centre raised by 3, the 6 high box runs from the ground up to 6 and reaches 6 to
    // each side of the marker. As a trigger it notices bodies without stopping them.
    zone->setSize({12, 6, 12});
    zone->setCenter({0, 3, 0});
    zone->setIsTrigger(true);
    goal->addComponent<game::ReachPoint>();
    // Both bodies are followed, because the player may approach in either form. The clamp repeats
    // the one in equippedIndex and keeps the lookup inside the list for any other number.
    goal->addComponent<game::ArrowsVicinityCheck>()->toFollow = {
        p.cars[static_cast<std::size_t>(std::clamp(carIndex, 0, kCars - 1))], p.robot};
    // The goal stays off until the tutorial's "Reach" step, which lists it among its pieces;
    // otherwise it could be reached before its turn.
    goal->setActive(false);
    return goal;
}

// The first-play tutorial: its steps, their highlights, and what completes each.
void buildTutorial(const Play& p, const GaragePlaySettings& settings, int carIndex) {
    // Whether touch controls are visible is read once, while building, and decides the wording of
    // every step.
    const bool touch = kits::touch::TouchControls::visible();
    auto* tut = GameObject::create("TutorialManager");
    auto* manager = tut->addComponent<game::TutorialManager>();
    manager->canvas = p.hud;
    manager->isPlayingSequence = true;
    GameObject* goal = tutorialGoal(p, settings, carIndex);
    // the arrow on the ground points at the goal while the drive is the step
    auto* arrow = common::objectiveArrow("TutorialArrow");
    auto* pointer = arrow->getComponent<game::ArrowScript>();
    pointer->targetTag = "ReachPoint";
    // Looked up on each call, so the arrow follows the body in use even after a change of form
    // during the drive.
    pointer->followed = [] {
        auto* m = game::PlayerManager::Instance();
        return m ? m->currentPlayer.get() : nullptr;
    };
    arrow->setActive(false);

    // Makes one step as a child of the tutorial object: its name, its message and the pieces that
    // are shown with it. `pieces` is taken by value since the plate is added to it before it is
    // stored.
    const auto step = [&](const std::string& name, const std::string& text, const std::string& keys,
                          std::vector<engine::Ref<GameObject>> pieces) {
        auto* go = GameObject::create("MiniTutorial " + name);
        go->transform()->setParent(tut->transform(), false);
        auto* s = go->addComponent<game::MiniTutorial>();
        s->tutorialName = name;
        // The condition covers both parts before the question mark: with touch controls, or with
        // no key hint, the message is the plain text; otherwise the hint follows on a second line.
        s->messageToDisplay = touch || keys.empty() ? text : text + "\n" + keys;
        s->disText = p.tutorialText;
        pieces.insert(pieces.begin(), p.tutorialHolder); // the instruction's plate
        s->onOff = std::move(pieces);
        return s;
    };
    // Two steps ask for a change of form, "Transformer" and "Fire", and both list this one
    // highlight instead of making their own.
    auto* tHighlight = common::highlight(p.transformButton->gameObject(), "transformHighlight");
    // The order of this list is the order of the lessons. The drive comes after the change into
    // the car, and the drift after the drive, since both need the car.
    manager->seq = {
        step("Move", "Walk about with the left stick", "Keys: W A S D",
             {common::highlight(p.robotSet.stick, "stickHighlight")}),
        step("Look", "Look around with the right pad", "Move the mouse (click the view first)",
             {common::highlight(p.robotSet.look, "lookHighlight")}),
        step("Transformer", "Change into the car", "Press T or the CAR / ROBOT button", {tHighlight}),
        step("Reach", "Follow the arrow to the yellow marker", "W throttle · A/D steer", {goal, arrow}),
        step("Drift", "Drift: steer hard and hold the handbrake at speed",
             "Hold Space while turning (A/D) at speed",
             {common::highlight(p.carSet.buttons[0], "driftHighlight")})};
    // Firing is kept apart from the sequence in a field of its own. By then the player is in the
    // car, so the step points at the form button as well as the fire button.
    manager->fire = step("Fire", "Change back into the robot and fire", "T, then the left mouse button or F",
                         {common::highlight(p.robotSet.buttons[0], "fireHighlight"), tHighlight});
    // These are the sources from which the steps can be judged. The shooter is looked up on the
    // robot, so the robot must have been fully built before the tutorial.
    auto* actions = tut->addComponent<game::GarageTutorialSteps>();
    actions->stunts = p.stunts;
    actions->robotCamera = p.orbit;
    actions->shooter = p.robot->getComponent<kits::shooter::ShooterManager>();
    actions->goal = goal;
    // Later siblings are drawn on top, so this brings the instruction in front of the HUD pieces
    // created before it.
    p.tutorialHolder->transform()->setAsLastSibling();
}

// Traffic on the city's loops.
void buildTraffic(const GaragePlaySettings& settings) {
    const char* traffic[] = {"traffic_car_0", "traffic_car_1", "traffic_car_2"};
    for (int i = 0; i < settings.trafficCars && !settings.trafficRoutes.empty(); ++i) {
        // Cars are dealt out to the routes in turn: with four routes and six cars, cars 4 and 5 go
        // back to routes 0 and 1.
        const auto& route =
            settings.trafficRoutes[static_cast<std::size_t>(i) % settings.trafficRoutes.size()];
        // A route of fewer than two points gives no direction to face. Its car is skipped, not
        // moved to another route, so fewer cars than asked for may appear.
        if (route.size() < 2) continue;
        // Spreads cars that share a route: with two routes of eight points, cars 0, 2 and 4 share
        // the first and start at points 0, 6 and 4.
        const std::size_t at = (static_cast<std::size_t>(i) * 3) % route.size();
        // The next point wraps round to the first, as the routes are closed loops.
        const glm::vec3 a = route[at], b = route[(at + 1) % route.size()];
        auto* t = GameObject::create("TrafficCar " + std::to_string(i));
        t->setTag("Vehicle");
        // The car faces the next point of its route. With x as the first argument the angle is a
        // turn from +z: a next point straight along +x gives 90 degrees.
        t->transform()->setPositionAndRotation(
            a + glm::vec3(0, 0.2f, 0), glm::angleAxis(std::atan2(b.x - a.x, b.z - a.z), glm::vec3(0, 1, 0)));
        buildCar(t, traffic[i % 3])->engineForce = 4500.f;
        auto* d = t->addComponent<kits::vehicles::AiCarDriver>();
        d->route = route;
        d->cruiseSpeed = 9.f;
    }
}

// A soldier on guard, tuned for a fair fight: four rifle hits or one pass of the car at speed bring one
// down; one alone costs the robot some 2 health a second in the open, the car a little more.
GameObject* guard(int number, const glm::vec3& at, const glm::quat& facing) {
    // Passed to GuardPosts as its spawn function, so it must keep this signature and may return
    // null when no soldier could be made.
    GameObject* s = opponents::spawnSoldier(opponents::legacySoldierTemplate(number), number, at, facing);
    if (!s) return nullptr;
    s->addComponent<kits::minimap::MinimapBlip>(); // a red dot, on the map's border when far
    if (auto* ai = s->getComponent<game::LegacyEnemyAi>()) {
        ai->damage = 5;
        ai->totalHealth = 20;
        ai->fireRate = 0.9f;
        ai->attackDistance = 18.f;
        ai->detectDistance = 32.f;
        // The target is looked up through the manager each time, since the player's body changes
        // with every transformation; a pointer stored here would go stale.
        ai->findPlayer = [] {
            auto* m = game::PlayerManager::Instance();
            return m ? m->TransformationDone() : nullptr;
        };
    }
    return s;
}

// Soldiers on guard in the streets and the enemy cars that hunt the player.
void buildOpponents(const GaragePlaySettings& settings) {
    if (settings.soldiers > 0 && !settings.soldierSpawns.empty()) {
        // GuardPosts gets the posts, the number wanted and the function that makes a soldier; no
        // soldier is made directly here.
        auto* posts = GameObject::create("Soldiers")->addComponent<game::GuardPosts>();
        posts->posts = settings.soldierSpawns;
        posts->count = settings.soldiers;
        posts->spawn = guard;
    }
    auto* hunt = GameObject::create("EnemyCars")->addComponent<game::EnemyCarWaves>();
    hunt->spawns = settings.enemySpawns;
    hunt->firstWave = settings.enemyCars;
    hunt->waves = settings.waves;
    const auto boom = common::clip("explosion");
    // With waves a pool of six cars is built whatever enemyCars says, and enemyCars only sets the
    // first wave: the arena asks for 2 and still gets six cars to draw on. Without waves exactly
    // enemyCars are built.
    const int enemies = settings.waves ? 6 : settings.enemyCars;
    for (int i = 0; i < enemies && !settings.enemySpawns.empty(); ++i) {
        auto* e = GameObject::create("EnemyCar " + std::to_string(i));
        e->setTag("Enemy");
        // Start points are reused in turn: with five of them, car 5 shares the point of car 0. The
        // loop condition rules out an empty list, which would make this a division by zero.
        e->transform()->setPosition(
            settings.enemySpawns[static_cast<std::size_t>(i) % settings.enemySpawns.size()]);
        buildCar(e, i % 2 ? "car_pickup" : "car_muscle")->engineForce = 6000.f;
        e->addComponent<kits::vehicles::AiCarDriver>()->chaseSpeed = 17.f;
        auto* h = e->addComponent<game::EnemyCarHealthSystem>();
        h->health = {30, 30};
        h->damage = 10;
        h->particleDestroy = common::effect("explosion", 2.5f);
        auto* audio = e->addComponent<engine::AudioSource>();
        audio->setClip(boom);
        h->aus = audio;
        e->addComponent<game::RamDamage>();
        // Every enemy car is handed over switched off; EnemyCarWaves holds the list and the size
        // of the first wave.
        e->setActive(false);
        hunt->cars.push_back(e);
    }
}

} // namespace

void buildGaragePlayer(const GaragePlaySettings& settings) {
    // Must come first: without the data managers equippedIndex finds nothing and would answer 0
    // for both car and robot.
    ensureGarageData();
    const int carIndex = equippedIndex(true), robotIndex = equippedIndex(false);
    Play p;
    buildCameras(p);
    buildHud(p);
    buildPanels(p);
    buildRobot(p, settings, robotIndex);
    buildCars(p, settings);
    buildManager(p, carIndex, robotIndex);
    // Runs after all the player's parts because it reads the robot, the cars, the control sets and
    // the drift meters. A player who has finished the tutorial gets none of its objects.
    if (settings.tutorial && !game::ProgressPrefs::isTutorialDone()) buildTutorial(p, settings, carIndex);
    buildTraffic(settings);
    buildOpponents(settings);
    // the panels are drawn over everything of the HUD, the tutorial's instruction too, and over the top bar
    // that comes along from the menu: on a canvas of their own
    auto* panels = common::hudCanvas();
    panels->setName("GamePlayPanels");
    panels->getComponent<ui::Canvas>()->setSortingOrder(kPlayPanelsSortingOrder);
    // Only the parent changes, so the pointers already held by the flow, the death handler and the
    // cursor component stay valid. Without the move the panels would remain under the HUD and its
    // drawing order.
    p.pausePanel->transform()->setParent(panels->transform(), false);
    p.wreckPanel->transform()->setParent(panels->transform(), false);
}

void buildGarageGamePlay() {
    city::CitySettings cs;
    cs.ramps = 8;
    cs.props = 30;
    auto* cityRoot = city::buildCity(cs);
    city::applyCityLighting();
    const auto& layout = cityRoot->getComponent<city::City>()->layout();
    const auto& spawns = layout.pointSet(city::CitySets::playerSpawns);
    GaragePlaySettings s;
    // Only x and z are taken from the layout and the height is set to 0; a layout without player
    // spawns starts the player at the origin.
    s.spawn = spawns.empty() ? glm::vec3(0) : glm::vec3(spawns.front().x, 0.f, spawns.front().z);
    s.enemySpawns = layout.pointSet(city::CitySets::missionSpawns);
    // A layout with no mission spawns still gets enemy cars, from the level spawns that also serve
    // as the soldiers' posts.
    if (s.enemySpawns.empty()) s.enemySpawns = layout.pointSet(city::CitySets::levelSpawns);
    s.enemyCars = 2;
    s.trafficRoutes = layout.loopSet(city::CitySets::carRoutes);
    s.trafficCars = 6;
    s.soldierSpawns = layout.pointSet(city::CitySets::levelSpawns);
    s.soldiers = 6;
    // the tutorial's drive ends down the street the player starts on
    s.tutorialMarker = s.spawn + glm::vec3(0, 0, 90);
    buildGaragePlayer(s);
    // buildGaragePlayer returns nothing, so the manager is found in the scene. The city is given
    // all the cars as one group and the robot as another, covering whichever body the player is
    // in.
    if (auto* pm = engine::findObjectOfType<game::PlayerManager>())
        city::watchPlayerBodies(cityRoot, {pm->PoliceCars, {pm->robot}});
}

} // namespace content::garage
