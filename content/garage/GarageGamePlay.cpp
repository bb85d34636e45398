#include "content/garage/GarageGamePlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/city/City.h"
#include "content/common/SceneParts.h"
#include "content/opponents/Opponents.h"
#include "engine/animation/HumanoidRig.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/particles/ParticlePresets.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ai/LegacyEnemyAi.h"
#include "game/data/GlobalDataHandler.h"
#include "game/data/GlobalGameManager.h"
#include "game/frontend/HudPanelHandler.h"
#include "game/frontend/PermenentUIPanelHandler.h"
#include "game/gameplay/CursorLockHide.h"
#include "game/gameplay/DestroyByTimeExtended.h"
#include "game/gameplay/EngineSound.h"
#include "game/gameplay/PauseMenu.h"
#include "game/gameplay/RobotCharacterController.h"
#include "game/gameplay/SetSliderValueBasedOnHealth.h"
#include "game/gameplay/garage/EnemyCarHealthSystem.h"
#include "game/gameplay/garage/GarageControlsInput.h"
#include "game/gameplay/garage/GaragePlayerDeath.h"
#include "game/gameplay/garage/KilometersHandler.h"
#include "game/gameplay/garage/PlayerCarHealth.h"
#include "game/gameplay/garage/PlayerManager.h"
#include "game/gameplay/garage/RamDamage.h"
#include "game/gameplay/garage/SoldierRunOver.h"
#include "game/gameplay/garage/StuntAndDistanceManager.h"
#include "game/missions/ArrowScript.h"
#include "game/missions/ArrowsVicinityCheck.h"
#include "game/missions/MiniTutorial.h"
#include "game/missions/ReachPoint.h"
#include "game/missions/TutorialManager.h"
#include "game/ui_framework/UiLook.h"
#include "game/ui_framework/ZunMessagingSystem.h"
#include "kits/minimap/MinimapBlip.h"
#include "kits/minimap/MinimapView.h"
#include "kits/shooter/ItemManager.h"
#include "kits/shooter/ShooterManager.h"
#include "kits/shooter/ShooterWeapon.h"
#include "kits/shooter/ThirdPersonCamera.h"
#include "kits/shooter/ThirdPersonController.h"
#include "kits/touch/InputBindings.h"
#include "kits/touch/OnScreenControlsSwitch.h"
#include "kits/touch/TouchButton.h"
#include "kits/touch/TouchControls.h"
#include "kits/touch/VirtualJoystick.h"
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
constexpr int kCars = 6;
constexpr int kRobots = 5;

game::GameStateController* gameState() {
    auto* ggm = game::GlobalGameManager::Instance();
    return ggm ? ggm->gameStateController.get() : nullptr;
}

int equippedIndex(bool car) {
    auto* s = gameState();
    if (!s) return 0;
    const auto key = car ? s->getEquippedCarKey(true) : s->getEquippedRobotKey(true);
    try {
        return key ? std::clamp(std::stoi(*key), 0, (car ? kCars : kRobots) - 1) : 0;
    } catch (...) {
        return 0;
    }
}

// Started straight into play (no splash before): the garage's data managers and their load.
void ensureGarageData() {
    if (game::GlobalGameManager::Instance()) return;
    GameObject::create("GlobalGameManager")->addComponent<game::GlobalGameManager>();
    auto* handler = GameObject::create("GlobalDataHandler")->addComponent<game::GlobalDataHandler>();
    handler->startRoutine(handler->initGlobalDataHandler());
}

std::shared_ptr<engine::AudioClip> clip(const std::string& name) {
    return engine::AudioClip::load(engine::Application::dataPath() / "sounds" / (name + ".wav"));
}

engine::Prefab effect(const std::string& name, float lifetime) {
    return engine::Prefab(name, [name, lifetime] {
        GameObject* go = engine::ParticlePresets::spawn(name);
        if (!go) go = GameObject::create(name);
        go->addComponent<game::DestroyByTimeExtended>()->lifeTime = lifetime;
        return go;
    });
}

// A car of the garage (or of the street) with its model, wheels turning under it.
kits::vehicles::RaycastVehicle* buildCar(GameObject* root, const std::string& model) {
    GameObject* built = engine::instantiateModel(engine::modelPath(model), glm::vec3(0),
                                                 glm::quat(1, 0, 0, 0), root->transform());
    built->transform()->setLocalPosition(glm::vec3(0));
    auto* v = kits::vehicles::addCar(root);
    // each wheel setting takes the model's wheel on the same corner
    for (auto& w : v->wheels)
        for (const char* n : {"wheelFL", "wheelFR", "wheelRL", "wheelRR"})
            if (Transform* t = findDescendant(built->transform(), n)) {
                const glm::vec3 p = t->localPosition();
                if ((p.x > 0) == (w.connection.x > 0) && (p.z > 0) == (w.connection.z > 0)) w.visual = t;
            }
    return v;
}

// --- HUD pieces ---------------------------------------------------------------------------------------

GameObject* panel(GameObject* parent, const std::string& name) {
    auto* go = GameObject::create(name);
    go->transform()->setParent(parent->transform(), false);
    ui::rectTransformOf(go)->stretch();
    return go;
}

ui::Image* plate(GameObject* go, ui::Color c) {
    auto* img = go->addComponent<ui::Image>();
    img->setColor(c);
    return img;
}

// A yellow frame drawn over a control while a tutorial step is about it.
GameObject* highlight(GameObject* over, const std::string& name) {
    auto* h = UiLook::element(over, name, {0.5f, 0.5f}, {0, 0});
    ui::rectTransformOf(h)->stretch(-10, -10, -10, -10);
    auto* img = plate(h, ui::Color{1.f, 0.85f, 0.1f, 0.35f});
    img->setRaycastTarget(false);
    h->setActive(false);
    return h;
}

GameObject* touchButton(GameObject* parent, Action action, const std::string& caption, glm::vec2 offset) {
    const auto& b = kits::touch::InputBindings::of(action);
    auto* go = UiLook::element(parent, std::string(b.screenButton), {1.f, 0.f}, {104, 104}, offset);
    plate(go, ui::Color{0.1f, 0.2f, 0.4f, 0.55f});
    go->addComponent<kits::touch::TouchButton>()->buttonName = std::string(b.screenButton);
    UiLook::label(go, "caption", caption, game::TextStyles::ButtonStyleA)->setFontSize(16);
    return go;
}

GameObject* joystick(GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset,
                     const char* h, const char* v) {
    auto* pad = UiLook::element(parent, name, anchor, {220, 220}, offset);
    plate(pad, ui::Color{0.1f, 0.15f, 0.3f, 0.35f});
    auto* knob = UiLook::element(pad, "knob", {0.5f, 0.5f}, {90, 90});
    plate(knob, ui::Color{0.8f, 0.9f, 1.f, 0.6f})->setRaycastTarget(false);
    auto* stick = pad->addComponent<kits::touch::VirtualJoystick>();
    stick->horizontalAxis = h;
    stick->verticalAxis = v;
    stick->knob = knob->transform();
    return pad;
}

// One form's control set: a line of key hints on the desktop, the on-screen controls on touch screens.
struct ControlSet {
    GameObject* root = nullptr;
    GameObject* stick = nullptr;
    GameObject* look = nullptr;
    std::vector<GameObject*> buttons;
};

ControlSet controlSet(GameObject* hud, const std::string& name, const std::string& keys,
                      const std::vector<std::pair<Action, std::string>>& buttons) {
    ControlSet s;
    s.root = panel(hud, name);
    auto* hintHolder = UiLook::element(s.root, "controlsHint", {0.5f, 0.f}, {1100, 36}, {0, 26});
    UiLook::label(hintHolder, "hintText", keys, game::TextStyles::ContentStyleC)->setFontSize(17);
    hintHolder->setActive(!kits::touch::TouchControls::visible());
    auto* onScreen = panel(s.root, "OnScreen");
    onScreen->addComponent<kits::touch::OnScreenControlsSwitch>();
    auto* touch = panel(onScreen, "TouchControls");
    s.stick = joystick(touch, "MoveStick", {0.f, 0.f}, {170, 190}, "Horizontal", "Vertical");
    s.look = joystick(touch, "LookPad", {1.f, 0.f}, {-420, 190}, "LookX", "LookY");
    for (std::size_t i = 0; i < buttons.size(); ++i)
        s.buttons.push_back(touchButton(
            touch, buttons[i].first, buttons[i].second,
            {-70.f - static_cast<float>(i % 2) * 116.f, 80.f + static_cast<float>(i / 2) * 116.f}));
    s.root->setActive(false);
    return s;
}

// A meter shown while it counts: a caption over a value ("DRIFT" / "2.5m").
ui::Text* meter(GameObject* hud, const std::string& name, const std::string& caption, glm::vec2 offset,
                GameObject*& holder) {
    holder = UiLook::element(hud, name, {0.5f, 1.f}, {220, 86}, offset);
    plate(holder, ui::Color{0.05f, 0.08f, 0.16f, 0.6f});
    auto* capHolder = UiLook::element(holder, "caption", {0.5f, 1.f}, {220, 30}, {0, -18});
    UiLook::label(capHolder, "captionText", caption, game::TextStyles::ContentStyleA)->setFontSize(18);
    auto* valueHolder = UiLook::element(holder, "value", {0.5f, 0.f}, {220, 50}, {0, 28});
    auto* t = UiLook::label(valueHolder, "valueText", "", game::TextStyles::HeadingStyleA);
    t->setFontSize(34);
    holder->setActive(false);
    return t;
}

// --- scene components ---------------------------------------------------------------------------------

// Coming from the garage menu, the top bar that lives across scenes is already on screen with the coin and
// fuel counters and the health bar: the scene's own counters and bars step aside, the top bar's one health
// bar shows the health of the form in play (the car's power, or the robot's health on the same scale), and
// the buttons move below the top bar.
class PersistentHudLink : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> ownCounters; ///< hidden under the top bar
    std::vector<engine::Ref<engine::GameObject>> ownBars;     ///< replaced by the top bar's health bar
    std::vector<engine::Ref<engine::GameObject>> belowTopBar; ///< moved down by the top bar's height
    std::vector<engine::Ref<game::PlayerCarHealth>> cars;     ///< their power goes to the top bar
    engine::Ref<kits::shooter::ThirdPersonController> robot;  ///< its health goes there in robot form

protected:
    void start() override {
        auto* hud = game::PermenentUIPanelHandler::Hud();
        if (!hud || !hud->powerPanelFiller) return;
        filler_ = hud->powerPanelFiller;
        for (auto& o : ownCounters)
            if (o) o->setActive(false);
        for (auto& o : ownBars)
            if (o) o->setActive(false); // the control sets show their holders, not these bars
        for (auto& c : cars)
            if (c) c->powerPanelFiller = filler_;
        for (auto& o : belowTopBar) {
            if (!o) continue;
            auto* rt = engine::ui::rectTransformOf(o.get());
            rt->setAnchoredPosition(rt->anchoredPosition() + glm::vec2(0.f, -kTopBarHeight));
        }
    }
    void update() override {
        // the car's own health component fills the bar while the car is in play
        auto* pm = game::PlayerManager::Instance();
        if (!filler_ || !robot || !pm || pm->carActive()) return;
        const float target = std::clamp(robot->currentHealth / kRobotBarScale, 0.f, 1.f);
        const float f = filler_->fillAmount();
        filler_->setFillAmount(f + (target - f) * std::clamp(2.f * engine::Time::fixedDeltaTime(), 0.f, 1.f));
    }

private:
    static constexpr float kTopBarHeight = 62.f;
    /// The robot's health that fills the bar: the scale of the robot's own health slider, so the bar keeps
    /// its length when health is handed over between the forms.
    static constexpr float kRobotBarScale = 100.f;
    engine::Ref<engine::ui::Image> filler_;
};

// The coin and fuel counters of the play HUD; a change flashes the counter.
class PlayCounters : public engine::Behaviour {
public:
    engine::Ref<ui::Text> coins, fuel;

protected:
    void update() override {
        auto* s = gameState();
        if (!s) return;
        show(coins.get(), "COINS ", s->getCurrentCoins(), lastCoins_, coinFlash_);
        show(fuel.get(), "FUEL ", s->getCurrentNitro(), lastFuel_, fuelFlash_);
    }

private:
    void show(ui::Text* t, const char* caption, int value, int& last, float& flash) {
        if (!t) return;
        if (value != last) {
            if (last != kUnknown) flash = 0.8f;
            last = value;
            t->setText(caption + std::to_string(value));
        }
        flash = std::max(0.f, flash - engine::Time::unscaledDeltaTime());
        t->setColor(flash > 0 ? ui::Color{1.f, 0.85f, 0.1f, 1} : ui::Color{1, 1, 1, 1});
    }
    static constexpr int kUnknown = -2147483647;
    int lastCoins_ = kUnknown, lastFuel_ = kUnknown;
    float coinFlash_ = 0, fuelFlash_ = 0;
};

// Tells the kilometre counter when the player's car starts and stops moving.
class MovementWatcher : public engine::Behaviour {
public:
    engine::Ref<game::KilometersHandler> kilometers;

protected:
    void fixedUpdate() override {
        auto* pm = game::PlayerManager::Instance();
        auto* car = pm && pm->car ? pm->car->getComponent<kits::vehicles::RaycastVehicle>() : nullptr;
        const bool moving = car && pm->carActive() && std::abs(car->speed()) > 1.f;
        if (!kilometers || moving == kilometers->moving()) return;
        moving ? kilometers->onEnter() : kilometers->onExit();
    }
};

// Watches what the player does and completes the running tutorial step when its action is done.
class TutorialActions : public engine::Behaviour {
public:
    engine::Ref<game::GarageControlsInput> input;
    engine::Ref<game::StuntAndDistanceManager> stunts;
    engine::Ref<kits::shooter::ThirdPersonCamera> robotCamera;
    engine::Ref<GameObject> goal; ///< the drive's reach point, out once reached

protected:
    void start() override {
        // the first step comes up once the player has had a moment to look around
        invoke("StartTutorialSeq", 1.5, [] {
            if (auto* m = game::TutorialManager::instance()) m->StartTutorialSeq();
        });
    }
    void update() override {
        auto* m = game::TutorialManager::instance();
        auto* pm = game::PlayerManager::Instance();
        game::MiniTutorial* step = m ? m->currentTutorial.get() : nullptr;
        if (step != step_) {
            step_ = step;
            if (pm && pm->currentPlayer) from_ = pm->currentPlayer->position();
            if (robotCamera) yaw_ = robotCamera->yaw;
        }
        if (!step || !step->isActive || !pm) return;
        const std::string& name = step->tutorialName;
        bool done = false;
        if (name == "Move")
            done = !pm->carActive() && pm->currentPlayer &&
                   glm::length(pm->currentPlayer->position() - from_) > 4.f;
        else if (name == "Look")
            done = robotCamera && std::abs(robotCamera->yaw - yaw_) > 45.f;
        else if (name == "Transformer")
            done = pm->carActive();
        else if (name == "Reach")
            done = goal && !goal->activeSelf();
        else if (name == "Drift")
            done = stunts && stunts->driftTime > 1.f;
        else if (name == "Fire")
            done = !pm->carActive() && input && input->firedThisFrame();
        if (done) step->ActionToComplete();
    }

private:
    game::MiniTutorial* step_ = nullptr;
    glm::vec3 from_{0.f};
    float yaw_ = 0;
};

// Enemy cars that hunt the player: sent at the player from the spawn points, back again some seconds after
// each is destroyed; in waves, every cleared wave brings one car more.
class EnemyHunt : public engine::Behaviour {
public:
    std::vector<engine::Ref<GameObject>> cars;
    std::vector<glm::vec3> spawns;
    int firstWave = 2;
    bool waves = false;
    float respawnDelay = 10.f;

protected:
    void start() override {
        invoke("StartHunt", 6.0, [this] { sendWave(); });
    }
    void update() override {
        auto* pm = game::PlayerManager::Instance();
        int alive = 0;
        for (auto& c : cars) {
            if (!c || !c->activeSelf()) continue;
            ++alive;
            if (auto* d = c->getComponent<kits::vehicles::AiCarDriver>())
                d->target = pm ? pm->currentPlayer.get() : nullptr;
        }
        if (!started_ || isInvoking()) return;
        if (waves && alive == 0) {
            invoke("NextWave", 4.0, [this] { sendWave(); });
        } else if (!waves && alive < std::min<int>(firstWave, static_cast<int>(cars.size()))) {
            invoke("Respawn", respawnDelay, [this] { sendCars(1); });
        }
    }

private:
    void sendWave() {
        started_ = true;
        ++wave_;
        const int n = waves ? std::min<int>(firstWave + wave_ - 1, static_cast<int>(cars.size())) : firstWave;
        if (waves)
            if (auto* messages = game::ZunMessagingSystem::Instance())
                messages->showPanel("OnScreenMessageTop", nullptr, "WAVE " + std::to_string(wave_),
                                    std::to_string(n) + " enemy cars incoming", 3);
        sendCars(n);
    }
    void sendCars(int n) {
        auto* pm = game::PlayerManager::Instance();
        const glm::vec3 player = pm && pm->currentPlayer ? pm->currentPlayer->position() : glm::vec3(0);
        // the spawn points farthest from the player first
        std::vector<glm::vec3> order = spawns;
        std::sort(order.begin(), order.end(), [&](const glm::vec3& a, const glm::vec3& b) {
            return glm::length(a - player) > glm::length(b - player);
        });
        int sent = 0;
        for (auto& c : cars) {
            if (sent >= n || order.empty()) break;
            if (!c || c->activeSelf()) continue;
            const glm::vec3 at = order[static_cast<std::size_t>(sent) % order.size()];
            const glm::vec3 to = player - at;
            c->setActive(true);
            if (auto* v = c->getComponent<kits::vehicles::RaycastVehicle>())
                v->teleport(at + glm::vec3(0, 0.3f, 0), glm::degrees(std::atan2(to.x, to.z)));
            ++sent;
        }
    }
    bool started_ = false;
    int wave_ = 0;
};

// Soldiers standing guard in the streets: `count` of them at a time, each at a free guard post, the nearest
// ones to the player that are out of its sight first, so the first of them is met soon; a fallen soldier's
// body is cleared away and another takes up a post some seconds later.
class SoldierPatrol : public engine::Behaviour {
public:
    std::vector<glm::vec3> posts;
    int count = 0;
    float respawnDelay = 12.f;
    float keepAway = 55.f; ///< no soldier comes up closer than this to the player, metres

protected:
    void start() override {
        for (int k = 0; k < count; ++k)
            post();
    }
    void update() override {
        int alive = 0;
        for (auto it = guards_.begin(); it != guards_.end();) {
            GameObject* s = it->soldier.get();
            if (s && !s->activeSelf()) engine::destroy(s); // the fallen, once they have dropped out of sight
            if (!s || !s->activeSelf()) {
                it = guards_.erase(it);
                continue;
            }
            auto* ai = s->getComponent<game::Enemy>();
            if (ai && !ai->isDead) ++alive;
            ++it;
        }
        if (alive < count && !isInvoking("Reinforce")) invoke("Reinforce", respawnDelay, [this] { post(); });
    }

private:
    struct Guard {
        engine::Ref<GameObject> soldier;
        std::size_t post = 0;
    };
    void post() {
        auto* pm = game::PlayerManager::Instance();
        const glm::vec3 player = pm && pm->currentPlayer ? pm->currentPlayer->position() : glm::vec3(0.f);
        std::size_t best = posts.size();
        float nearest = 1e9f;
        for (std::size_t i = 0; i < posts.size(); ++i) {
            const float d = glm::length(posts[i] - player);
            const bool taken = std::any_of(guards_.begin(), guards_.end(), [i](const Guard& g) {
                auto* ai = g.soldier ? g.soldier->getComponent<game::Enemy>() : nullptr;
                return g.post == i && ai && !ai->isDead;
            });
            if (d >= keepAway && !taken && d < nearest) {
                nearest = d;
                best = i;
            }
        }
        if (best == posts.size()) return;
        ++number_;
        const glm::vec3 to = player - posts[best];
        GameObject* s = opponents::spawnSoldier(
            opponents::legacySoldierTemplate(number_), number_, posts[best],
            glm::angleAxis(std::atan2(to.x, to.z),
                           glm::vec3(0, 1, 0))); // looking down the street at the player
        if (!s) return;                          // the template could not be built (an error line says why)
        s->addComponent<kits::minimap::MinimapBlip>(); // a red dot, on the map's border when far
        if (auto* ai = s->getComponent<game::LegacyEnemyAi>()) {
            // a fair fight: four rifle hits or one pass of the car at speed bring a soldier down; one alone
            // costs the robot some 2 health a second in the open, the car a little more
            ai->damage = 5;
            ai->totalHealth = 20;
            ai->fireRate = 0.9f;
            ai->attackDistance = 18.f;
            ai->detectDistance = 32.f;
            ai->findPlayer = [] {
                auto* m = game::PlayerManager::Instance();
                return m ? m->TransformationDone() : nullptr;
            };
        }
        guards_.push_back({s, best});
    }
    std::vector<Guard> guards_;
    int number_ = 0;
};

} // namespace

void buildGaragePlayer(const GaragePlaySettings& settings) {
    ensureGarageData();
    const glm::vec3 spawn = settings.spawn;
    const glm::quat facing = glm::angleAxis(glm::radians(settings.heading), glm::vec3(0, 1, 0));
    const bool touch = kits::touch::TouchControls::visible();
    const int carIndex = equippedIndex(true), robotIndex = equippedIndex(false);

    // cameras and the corner map
    auto* robotCam = formCamera("robotCamera");
    auto* orbit = robotCam->gameObject()->addComponent<kits::shooter::ThirdPersonCamera>();
    auto* carCam = formCamera("carCamera");
    auto* chase = carCam->gameObject()->addComponent<kits::vehicles::ChaseCamera>();
    auto* menuCam = formCamera("ingameUICamera");
    auto* minimap = GameObject::create("Minimap")->addComponent<kits::minimap::MinimapView>();
    // the corner map sits below the transform and pause buttons, with the top bar over them or not
    minimap->viewport = {0.79f, 0.40f, 0.19f, 0.34f};
    if (auto* mapCam = minimap->getComponent<engine::Camera>()) mapCam->setRect(minimap->viewport);
    auto* marker = GameObject::create("minimapPlayer");

    // the HUD
    auto* hud = GameObject::create("GamePlayHud");
    auto* canvas = hud->addComponent<ui::Canvas>();
    canvas->setScaleMode(ui::CanvasScaleMode::ScaleWithScreenSize);
    canvas->setReferenceResolution({1280, 720});
    canvas->setMatchWidthOrHeight(0.5f);
    canvas->setSortingOrder(10);

    auto* counters = hud->addComponent<PlayCounters>();
    auto* coinHolder = UiLook::element(hud, "coinText", {0.f, 1.f}, {230, 40}, {130, -30});
    plate(coinHolder, ui::Color{0.05f, 0.08f, 0.16f, 0.6f});
    counters->coins = UiLook::label(coinHolder, "coinTextValue", "COINS", game::TextStyles::ContentStyleA);
    counters->coins->setFontSize(22);
    auto* fuelHolder = UiLook::element(hud, "fuelText", {0.f, 1.f}, {230, 40}, {370, -30});
    plate(fuelHolder, ui::Color{0.05f, 0.08f, 0.16f, 0.6f});
    counters->fuel = UiLook::label(fuelHolder, "fuelTextValue", "FUEL", game::TextStyles::ContentStyleA);
    counters->fuel->setFontSize(22);

    // the car's power bar and the robot's health bar
    auto* powerBar = UiLook::element(hud, "powerPanel", {0.f, 1.f}, {470, 22}, {250, -70});
    plate(powerBar, ui::Color{0.1f, 0.1f, 0.12f, 0.75f});
    auto* powerFill = UiLook::element(powerBar, "powerPanelFiller", {0.f, 0.5f}, {470, 16});
    ui::rectTransformOf(powerFill)->stretch(3, 3, 3, 3);
    auto* powerImage = plate(powerFill, ui::Color{1.f, 0.55f, 0.1f, 1});
    powerImage->setType(ui::ImageType::Filled);
    powerImage->setFillMethod(ui::FillMethod::Horizontal);
    auto* healthBar = UiLook::element(hud, "healthSlider", {0.f, 1.f}, {470, 22}, {250, -70});
    plate(healthBar, ui::Color{0.1f, 0.1f, 0.12f, 0.75f});
    auto* healthFill = UiLook::element(healthBar, "fill", {0.f, 0.5f}, {470, 16});
    ui::rectTransformOf(healthFill)->stretch(3, 3, 3, 3);
    plate(healthFill, ui::Color{0.2f, 0.85f, 0.3f, 1});
    auto* slider = healthBar->addComponent<ui::Slider>();
    slider->setFillRect(ui::rectTransformOf(healthFill));
    slider->interactable = false;

    GameObject *driftUI = nullptr, *flyUI = nullptr;
    auto* driftText = meter(hud, "driftTimeUI", "DRIFT", {-120, -128}, driftUI);
    auto* flyText = meter(hud, "flyTimeUI", "AIR", {120, -128}, flyUI);

    // control sets of the two forms
    ControlSet robotSet = controlSet(
        hud, "robotStuff",
        "WASD move · mouse look (click to capture) · LMB/F fire · RMB/Z aim · Space jump · Shift sprint · "
        "T car · Esc pause",
        {{Action::Fire, "FIRE"}, {Action::Jump, "JUMP"}, {Action::Sprint, "SPRINT"}, {Action::Aim, "AIM"}});
    ControlSet carSet =
        controlSet(hud, "carstuff",
                   "W/S throttle and brake · A/D steer · Space handbrake (drift) · Shift boost · "
                   "T robot · Esc pause",
                   {{Action::Brake, "DRIFT"}, {Action::Boost, "BOOST"}});
    powerBar->transform()->setParent(carSet.root->transform(), true);
    healthBar->transform()->setParent(robotSet.root->transform(), true);

    // transform and pause buttons, on every screen
    auto* input = GameObject::create("GarageControls")->addComponent<game::GarageControlsInput>();
    auto* transformButton =
        UiLook::button(hud, "TransforPlayer", "CAR / ROBOT (T)", {1.f, 1.f}, {250, 64}, {-222, -52});
    transformButton->onClick().addListener([input] { input->Transform(); });
    if (auto* caption = transformButton->gameObject()->getComponentInChildren<ui::Text>())
        caption->setFontSize(22);
    auto* pauseMenu = hud->addComponent<game::PauseMenu>();
    auto* pauseButton = UiLook::button(hud, "OnPause", "II", {1.f, 1.f}, {64, 64}, {-44, -52});

    // the tutorial's instruction and its highlights
    auto* tutorialHolder = UiLook::element(hud, "disText", {0.5f, 1.f}, {760, 96}, {0, -245});
    UiLook::panelBackground(tutorialHolder, ui::Color{0.05f, 0.1f, 0.22f, 0.82f});
    auto* tutorialText = UiLook::label(tutorialHolder, "disTextValue", "", game::TextStyles::ContentStyleA);
    tutorialText->setFontSize(24);
    tutorialText->gameObject()->setActive(false);
    tutorialHolder->setActive(false);

    auto* pausePanel = UiLook::element(hud, "pausePanel", {0.5f, 0.5f}, {760, 520});
    UiLook::panelBackground(pausePanel);
    auto* title = UiLook::element(pausePanel, "title", {0.5f, 1.f}, {700, 60}, {0, -44});
    UiLook::label(title, "titleText", "PAUSED", game::TextStyles::HeadingStyleA);
    std::string help;
    for (const auto& line : kits::touch::InputBindings::helpLines())
        help += line + "\n";
    auto* helpHolder = UiLook::element(pausePanel, "controlsHelp", {0.5f, 0.5f}, {700, 340}, {0, 10});
    UiLook::label(helpHolder, "controlsHelpText", help, game::TextStyles::ContentStyleC,
                  ui::TextAnchor::UpperLeft)
        ->setFontSize(14);
    auto* resume = UiLook::button(pausePanel, "OnResume", "RESUME", {0.5f, 0.f}, {220, 64}, {-130, 52},
                                  UiLook::confirmColor);
    resume->onClick().addListener([pauseMenu] { pauseMenu->OnResume(); });
    auto* garage = UiLook::button(pausePanel, "OnGarage", "GARAGE", {0.5f, 0.f}, {220, 64}, {130, 52});
    garage->onClick().addListener([] {
        engine::Time::setTimeScale(1.f);
        engine::SceneManager::loadScene("MainMenu");
    });
    pausePanel->setActive(false);
    pauseMenu->pausePanel = pausePanel;
    input->onPause = [pauseMenu] { pauseMenu->Toggle(); };
    auto* cursor = GameObject::create("CursorLockHide")->addComponent<game::CursorLockHide>();
    cursor->panels = {pausePanel};

    // the wreck panel: the player's health or the car's power has run out
    auto* wreckPanel = UiLook::element(hud, "wreckPanel", {0.5f, 0.5f}, {640, 330});
    UiLook::panelBackground(wreckPanel);
    auto* wreckTitle = UiLook::element(wreckPanel, "title", {0.5f, 1.f}, {600, 60}, {0, -50});
    UiLook::label(wreckTitle, "titleText", "WRECKED", game::TextStyles::HeadingStyleA);
    auto* wreckText = UiLook::element(wreckPanel, "text", {0.5f, 0.5f}, {600, 60}, {0, 30});
    UiLook::label(wreckText, "textValue", "Your power ran out.", game::TextStyles::ContentStyleA)
        ->setFontSize(24);
    auto* death = GameObject::create("GaragePlayerDeath")->addComponent<game::GaragePlayerDeath>();
    auto* revive = UiLook::button(wreckPanel, "WatchVideoClick", "REVIVE (VIDEO)", {0.5f, 0.f}, {250, 64},
                                  {0, 130}, UiLook::confirmColor);
    revive->onClick().addListener([death] { death->Revive(); });
    auto* retry = UiLook::button(wreckPanel, "Restart", "RETRY", {0.5f, 0.f}, {190, 64}, {-105, 50});
    retry->onClick().addListener([death] { death->Retry(); });
    auto* back = UiLook::button(wreckPanel, "Back", "GARAGE", {0.5f, 0.f}, {190, 64}, {105, 50});
    back->onClick().addListener([death] { death->BackToGarage(); });
    wreckPanel->setActive(false);
    death->panel = wreckPanel;
    death->reviveButton = revive->gameObject();
    death->controls = {input};
    death->wreckEffect = effect("explosion", 2.5f);
    cursor->panels.push_back(wreckPanel);
    // no pausing over the wreck panel: resuming would set the game going under it
    pauseButton->onClick().addListener([pauseMenu, death] {
        if (!death->wrecked()) pauseMenu->OnPause();
    });

    const auto boom = clip("explosion"), shot = clip("shot"), transformSound = clip("transform");

    // the robot: one walking form wearing the equipped robot's model
    auto* robot = GameObject::create("robot");
    robot->setTag("Player");
    robot->transform()->setPositionAndRotation(spawn, facing);
    std::vector<engine::Ref<GameObject>> robotModels;
    Transform* muzzle = nullptr;
    for (int i = 0; i < kRobots; ++i) {
        auto* holder = GameObject::create("allRobots " + std::to_string(i));
        holder->transform()->setParent(robot->transform(), false);
        GameObject* built =
            engine::instantiateModel(engine::modelPath("garage_robot_" + std::to_string(i)), glm::vec3(0),
                                     glm::quat(1, 0, 0, 0), holder->transform());
        built->transform()->setLocalPosition(glm::vec3(0));
        if (i == robotIndex) {
            // only the worn model is animated: the controller drives the first rig it finds
            engine::HumanoidRig::attach(built);
            muzzle = findDescendant(built->transform(), "muzzle");
        }
        holder->setActive(false);
        robotModels.push_back(holder);
    }
    auto* character = robot->addComponent<game::RobotCharacterController>();
    character->maxHealth = 200.f;
    character->currentHealth = 200.f;
    character->isPowerUpTarget = [](GameObject* o) { return o->compareTag("Enemy"); };
    auto* shooter = robot->addComponent<kits::shooter::ShooterManager>();
    auto* robotAudio = robot->addComponent<engine::AudioSource>();
    shooter->onShot = [robotAudio, shot](const kits::shooter::ShotResult& s) {
        robotAudio->playOneShot(shot);
        const glm::vec3 dir =
            glm::length(s.to - s.from) > 1e-3f ? glm::normalize(s.to - s.from) : glm::vec3(0, 0, 1);
        engine::ParticlePresets::spawn("muzzleFlash", s.from, glm::quatLookAt(-dir, glm::vec3(0, 1, 0)));
        if (s.hit) engine::ParticlePresets::spawn("sparks", s.to, glm::quatLookAt(dir, glm::vec3(0, 1, 0)));
    };
    auto* items = robot->addComponent<kits::shooter::ItemManager>();
    auto* gun = GameObject::create("rifle");
    gun->transform()->setParent(robot->transform(), false);
    auto* weapon = gun->addComponent<kits::shooter::ShooterWeapon>();
    if (!muzzle) {
        muzzle = GameObject::create("muzzle")->transform();
        muzzle->setParent(gun->transform(), false);
        muzzle->setLocalPosition({0.3f, 1.4f, 0.6f});
    }
    weapon->muzzle = muzzle;
    weapon->damage = 15;
    gun->setActive(false);
    items->items.push_back(gun);
    death->robot = character;
    auto* healthShow = robot->addComponent<game::SetSliderValueBasedOnHealth>();
    healthShow->healthSlider = slider;
    robot->setActive(false);

    // the cars: every garage car, the equipped one in play
    std::vector<engine::Ref<GameObject>> cars;
    std::vector<engine::Ref<kits::vehicles::RaycastVehicle>> carBodies;
    for (int i = 0; i < kCars; ++i) {
        auto* c = GameObject::create("PoliceCars " + std::to_string(i));
        c->setTag("Player");
        c->transform()->setPositionAndRotation(spawn + glm::vec3(0, 0.2f, 0), facing);
        auto* v = buildCar(c, kCarModels[i]);
        // tuned for sliding: the handbrake lets the rear go, steering catches it again
        v->driftFriction = 1.05f;
        v->wheelFriction = 2.4f;
        v->maxTurnRate = 80.f;
        auto* health = c->addComponent<game::PlayerCarHealth>();
        health->health = {100, 100};
        c->addComponent<game::SoldierRunOver>();
        health->powerPanelFiller = powerImage;
        auto* engineAudio = c->addComponent<engine::AudioSource>();
        engineAudio->setClip(clip("engineSound"));
        c->addComponent<game::EngineSound>();
        c->setActive(false);
        cars.push_back(c);
        carBodies.push_back(v);
    }
    auto* hudLink = hud->addComponent<PersistentHudLink>();
    hudLink->ownCounters = {coinHolder, fuelHolder};
    hudLink->ownBars = {powerBar, healthBar};
    hudLink->belowTopBar = {transformButton->gameObject(), pauseButton->gameObject()};
    hudLink->robot = character;
    for (auto& c : cars)
        hudLink->cars.push_back(c->getComponent<game::PlayerCarHealth>());

    // the player's form switch
    auto* managerObject = GameObject::create("PlayerManager");
    auto* pm = managerObject->addComponent<game::PlayerManager>();
    pm->robot = robot;
    pm->PoliceCars = cars;
    pm->allRobots = robotModels;
    pm->selectedCar = carIndex;
    pm->selectedRobot = robotIndex;
    pm->carstuff = {carSet.root, carCam->gameObject()};
    pm->robotStuff = {robotSet.root, robotCam->gameObject()};
    pm->minimapPlayer = marker;
    pm->carCamera = carCam->gameObject();
    pm->robotCamera = robotCam->gameObject();
    pm->ingameUICamera = menuCam;
    pm->map = minimap;

    input->manager = pm;
    input->robotCamera = orbit;
    input->carCamera = chase;
    input->onTransform = [robotAudio, transformSound, pm] {
        robotAudio->playOneShot(transformSound);
        if (Transform* p = pm->currentPlayer.get())
            engine::ParticlePresets::spawn("transformation", p->position() + glm::vec3(0, 1, 0));
    };
    orbit->target = robot->transform();

    // meters
    auto* meters = GameObject::create("StuntAndDistanceManager");
    auto* stunts = meters->addComponent<game::StuntAndDistanceManager>();
    stunts->allCars = carBodies;
    stunts->driftTimeUI = driftUI;
    stunts->flyTimeUI = flyUI;
    stunts->driftText = driftText;
    stunts->flytext = flyText;
    auto* km = meters->addComponent<game::KilometersHandler>();
    meters->addComponent<MovementWatcher>()->kilometers = km;

    // the first-play tutorial
    if (settings.tutorial && engine::PlayerPrefs::getInt("Tu", 0) != 1) {
        auto* tut = GameObject::create("TutorialManager");
        auto* manager = tut->addComponent<game::TutorialManager>();
        manager->canvas = hud;
        manager->isPlayingSequence = true;
        // the finish of the drive: a reach point on the road ahead (it stops the car dead and goes out when
        // reached), its gate and beacon shown from 150 m, a dot on the corner map, and the arrow on the
        // ground pointing at it while the drive is the step
        auto* goal = GameObject::create("TutorialMarker");
        goal->setTag("ReachPoint");
        goal->transform()->setPosition(settings.tutorialMarker);
        auto* sign = GameObject::create("sign"); // the first child: what the vicinity check shows
        sign->transform()->setParent(goal->transform(), false);
        GameObject* gate =
            engine::instantiateModel(engine::modelPath("mission_marker"), settings.tutorialMarker,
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
        dot->transform()->setParent(goal->transform(), false);
        dot->transform()->setLocalPosition({0, 78, 0});
        dot->transform()->setLocalScale({7, 0.5f, 7});
        dot->addComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Sphere, glm::vec4(1.f, 0.85f, 0.1f, 1))
            ->material()
            .unlit = true;
        auto* zone = goal->addComponent<engine::BoxCollider>();
        zone->setSize({12, 6, 12});
        zone->setCenter({0, 3, 0});
        zone->setIsTrigger(true);
        goal->addComponent<game::ReachPoint>();
        goal->addComponent<game::ArrowsVicinityCheck>()->toFollow = {
            cars[static_cast<std::size_t>(std::clamp(carIndex, 0, kCars - 1))], robot};
        goal->setActive(false);
        auto* arrow = common::objectiveArrow("TutorialArrow");
        auto* pointer = arrow->getComponent<game::ArrowScript>();
        pointer->targetTag = "ReachPoint";
        pointer->followed = [] {
            auto* m = game::PlayerManager::Instance();
            return m ? m->currentPlayer.get() : nullptr;
        };
        arrow->setActive(false);

        auto step = [&](const std::string& name, const std::string& text, const std::string& keys,
                        std::vector<engine::Ref<GameObject>> pieces) {
            auto* go = GameObject::create("MiniTutorial " + name);
            go->transform()->setParent(tut->transform(), false);
            auto* s = go->addComponent<game::MiniTutorial>();
            s->tutorialName = name;
            s->messageToDisplay = touch || keys.empty() ? text : text + "\n" + keys;
            s->disText = tutorialText;
            pieces.insert(pieces.begin(), tutorialHolder); // the instruction's plate
            s->onOff = std::move(pieces);
            return s;
        };
        auto* tHighlight = highlight(transformButton->gameObject(), "transformHighlight");
        auto* moveStep = step("Move", "Walk about with the left stick", "Keys: W A S D",
                              {highlight(robotSet.stick, "stickHighlight")});
        auto* lookStep =
            step("Look", "Look around with the right pad", "Move the mouse (click the view first)",
                 {highlight(robotSet.look, "lookHighlight")});
        auto* carStep =
            step("Transformer", "Change into the car", "Press T or the CAR / ROBOT button", {tHighlight});
        auto* driveStep =
            step("Reach", "Follow the arrow to the yellow marker", "W throttle · A/D steer", {goal, arrow});
        auto* driftStep =
            step("Drift", "Drift: steer hard and hold the handbrake at speed",
                 "Hold Space while turning (A/D) at speed",
                 {carSet.buttons.empty() ? nullptr : highlight(carSet.buttons[0], "driftHighlight")});
        auto* fireStep =
            step("Fire", "Change back into the robot and fire", "T, then the left mouse button or F",
                 {highlight(robotSet.buttons[0], "fireHighlight"), tHighlight});
        manager->seq = {moveStep, lookStep, carStep, driveStep, driftStep};
        manager->fire = fireStep;
        auto* actions = tut->addComponent<TutorialActions>();
        actions->input = input;
        actions->stunts = stunts;
        actions->robotCamera = orbit;
        actions->goal = goal;
        tutorialHolder->transform()->setAsLastSibling();
    }

    // traffic on the city's loops
    const char* traffic[] = {"traffic_car_0", "traffic_car_1", "traffic_car_2"};
    for (int i = 0; i < settings.trafficCars && !settings.trafficRoutes.empty(); ++i) {
        const auto& route =
            settings.trafficRoutes[static_cast<std::size_t>(i) % settings.trafficRoutes.size()];
        if (route.size() < 2) continue;
        const std::size_t at = (static_cast<std::size_t>(i) * 3) % route.size();
        const glm::vec3 p = route[at], q = route[(at + 1) % route.size()];
        auto* t = GameObject::create("TrafficCar " + std::to_string(i));
        t->setTag("Vehicle");
        t->transform()->setPositionAndRotation(
            p + glm::vec3(0, 0.2f, 0), glm::angleAxis(std::atan2(q.x - p.x, q.z - p.z), glm::vec3(0, 1, 0)));
        buildCar(t, traffic[i % 3])->engineForce = 4500.f;
        auto* d = t->addComponent<kits::vehicles::AiCarDriver>();
        d->route = route;
        d->cruiseSpeed = 9.f;
    }

    // soldiers on guard in the streets
    if (settings.soldiers > 0 && !settings.soldierSpawns.empty()) {
        auto* patrol = GameObject::create("Soldiers")->addComponent<SoldierPatrol>();
        patrol->posts = settings.soldierSpawns;
        patrol->count = settings.soldiers;
    }

    // enemy cars
    auto* hunt = GameObject::create("EnemyCars")->addComponent<EnemyHunt>();
    hunt->spawns = settings.enemySpawns;
    hunt->firstWave = settings.enemyCars;
    hunt->waves = settings.waves;
    const int enemies = settings.waves ? 6 : settings.enemyCars;
    for (int i = 0; i < enemies && !settings.enemySpawns.empty(); ++i) {
        auto* e = GameObject::create("EnemyCar " + std::to_string(i));
        e->setTag("Enemy");
        e->transform()->setPosition(
            settings.enemySpawns[static_cast<std::size_t>(i) % settings.enemySpawns.size()]);
        auto* v = buildCar(e, i % 2 ? "car_pickup" : "car_muscle");
        v->engineForce = 6000.f;
        auto* d = e->addComponent<kits::vehicles::AiCarDriver>();
        d->chaseSpeed = 17.f;
        auto* h = e->addComponent<game::EnemyCarHealthSystem>();
        h->health = {30, 30};
        h->damage = 10;
        h->particleDestroy = effect("explosion", 2.5f);
        auto* audio = e->addComponent<engine::AudioSource>();
        audio->setClip(boom);
        h->aus = audio;
        e->addComponent<game::RamDamage>();
        e->setActive(false);
        hunt->cars.push_back(e);
    }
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
    s.spawn = spawns.empty() ? glm::vec3(0) : glm::vec3(spawns.front().x, 0.f, spawns.front().z);
    s.enemySpawns = layout.pointSet(city::CitySets::missionSpawns);
    if (s.enemySpawns.empty()) s.enemySpawns = layout.pointSet(city::CitySets::levelSpawns);
    s.enemyCars = 2;
    s.trafficRoutes = layout.loopSet(city::CitySets::carRoutes);
    s.trafficCars = 6;
    s.soldierSpawns = layout.pointSet(city::CitySets::levelSpawns);
    s.soldiers = 6;
    // the tutorial's drive ends down the street the player starts on
    s.tutorialMarker = s.spawn + glm::vec3(0, 0, 90);
    buildGaragePlayer(s);
}

} // namespace content::garage
