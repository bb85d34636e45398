#include "content/campaign/CampaignGamePlay.h"

#include <string>
#include <tuple>
#include <vector>

#include "content/campaign/CampaignLevel.h"
#include "content/city/City.h"
#include "content/common/RigBodies.h"
#include "content/common/SceneParts.h"
#include "engine/animation/HumanoidRig.h"
#include "engine/animation/RigParts.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/particles/ParticlePresets.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/gameplay/CharacterCustomEffects.h"
#include "game/gameplay/CursorLockHide.h"
#include "game/gameplay/DestroyByTimeExtended.h"
#include "game/gameplay/EngineSound.h"
#include "game/gameplay/FlyPlayerShooter.h"
#include "game/gameplay/FlyingObject.h"
#include "game/gameplay/FootstepSounds.h"
#include "game/gameplay/PauseMenu.h"
#include "game/gameplay/PlayerControlsInput.h"
#include "game/gameplay/PlayerHandlerGamePlay.h"
#include "game/gameplay/PlayerHealthBike.h"
#include "game/gameplay/PlayerStateManager.h"
#include "game/gameplay/PlayerStatusLabel.h"
#include "game/gameplay/PracticeTarget.h"
#include "game/gameplay/RobotCharacterController.h"
#include "game/gameplay/SetSliderValueBasedOnHealth.h"
#include "game/gameplay/SprintTrail.h"
#include "game/gameplay/TransfomationParticleHandler.h"
#include "game/services/SoundManager.h"
#include "game/ui_framework/UiLook.h"
#include "kits/cameras/BikeFollowCamera.h"
#include "kits/cameras/FlightCameraView.h"
#include "kits/minimap/MinimapView.h"
#include "kits/shooter/ItemManager.h"
#include "kits/shooter/ShooterManager.h"
#include "kits/shooter/ShooterWeapon.h"
#include "kits/shooter/ThirdPersonCamera.h"
#include "kits/touch/InputBindings.h"
#include "kits/touch/OnScreenControlsSwitch.h"
#include "kits/touch/TouchButton.h"
#include "kits/touch/VirtualJoystick.h"
#include "kits/vehicles/FlyingVehicle.h"
#include "kits/vehicles/RaycastVehicle.h"
#include "kits/vehicles/VehicleSetup.h"
#include "kits/weapons/Projectile.h"
#include "kits/weapons/WeaponLauncher.h"

namespace content::campaign {

using common::findDescendant;
using common::formCamera;
using engine::GameObject;
using engine::Transform;
using game::UiLook;
namespace ui = engine::ui;

namespace {

// --- the models of the three forms --------------------------------------------------------------------

enum class Form { Robot, Bike, FlyingBike };

// The named parts the gameplay needs of a form's model.
struct FormModel {
    Transform* model = nullptr;      // the visual root (rolled, leaned)
    Transform* muzzle = nullptr;     // where shots leave
    Transform* frontWheel = nullptr; // bikes
    Transform* rearWheel = nullptr;
    Transform *leftArm = nullptr, *rightArm = nullptr, *leftLeg = nullptr, *rightLeg = nullptr; // robots
    Transform* equipPoint = nullptr; // robots: the weapon mount in the right hand
};

const glm::vec4 kLivery[3] = {{0.12f, 0.26f, 0.62f, 1}, {0.75f, 0.75f, 0.8f, 1}, {0.1f, 0.1f, 0.12f, 1}};
const glm::vec4 kTrim[3] = {{1.f, 0.85f, 0.1f, 1}, {0.1f, 0.35f, 0.9f, 1}, {0.9f, 0.15f, 0.15f, 1}};

Transform* child(const char* name, Transform* parent, glm::vec3 at = glm::vec3(0)) {
    return engine::rig::makeBone(name, parent, at);
}

// The robot riding a bike: a crouched body with arms to the bars.
void addRider(Transform* model, glm::vec3 seat, glm::vec4 livery, glm::vec4 trim) {
    using content::common::RigBodies;
    using engine::PrimitiveMesh;
    Transform* rider = child("rider", model, seat);
    RigBodies::addPart(rider, PrimitiveMesh::Box, {0, 0.38f, 0.12f}, {0.42f, 0.5f, 0.26f}, livery,
                       {35, 0, 0}); // torso
    RigBodies::addPart(rider, PrimitiveMesh::Sphere, {0, 0.78f, 0.36f}, {0.26f, 0.28f, 0.28f},
                       {0.7f, 0.72f, 0.78f, 1});
    RigBodies::addPart(rider, PrimitiveMesh::Box, {0, 0.8f, 0.48f}, {0.2f, 0.06f, 0.04f}, trim); // visor
    for (float side : {-1.f, 1.f}) {
        RigBodies::addPart(rider, PrimitiveMesh::Capsule, {side * 0.26f, 0.5f, 0.5f}, {0.12f, 0.3f, 0.12f},
                           livery, {70, 0, 0});
        RigBodies::addPart(rider, PrimitiveMesh::Capsule, {side * 0.2f, -0.05f, 0.2f}, {0.15f, 0.3f, 0.15f},
                           livery * 0.8f, {-60, 0, 0});
    }
}

// The police baton ("Danda") in the robot's left fist, held out ahead: a passer-by it touches gives up. Its
// body is a trigger, so it never shoves the robot about or stops a shot.
void baton(Transform* hand, glm::vec4 trim) {
    if (!hand) return;
    using engine::PrimitiveMesh;
    auto* stick = GameObject::create("Danda");
    stick->setTag("Danda");
    stick->transform()->setParent(hand, false);
    stick->transform()->setLocalPosition({0, -0.04f, 0.02f});
    constexpr float kLength = 0.62f;
    using content::common::RigBodies;
    RigBodies::addPart(stick->transform(), PrimitiveMesh::Cylinder, {0, 0, kLength * 0.5f},
                       {0.07f, kLength, 0.07f}, {0.08f, 0.08f, 0.09f, 1}, {90, 0, 0});
    RigBodies::addPart(stick->transform(), PrimitiveMesh::Cylinder, {0, 0, kLength - 0.04f},
                       {0.08f, 0.08f, 0.08f}, trim, {90, 0, 0});
    RigBodies::addPart(stick->transform(), PrimitiveMesh::Cylinder, {0.07f, 0, 0.12f}, {0.05f, 0.16f, 0.05f},
                       {0.08f, 0.08f, 0.09f, 1}, {0, 0, 90}); // side handle
    auto* touch = stick->addComponent<engine::CapsuleCollider>();
    touch->setDirection(2);
    touch->setRadius(0.12f);
    touch->setHeight(kLength + 0.1f);
    touch->setCenter({0, 0, kLength * 0.5f});
    touch->setIsTrigger(true);
}

// Builds the model of a form under `root` from the shipped models ("robot_police_<n>", "motorbike_<n>",
// "flybike_<n>"), and answers the named nodes the gameplay drives.
FormModel formModel(Form form, int index, GameObject* root) {
    FormModel m;
    const glm::vec4 livery = kLivery[index % 3], trim = kTrim[index % 3];
    Transform* model = child("model", root->transform());
    m.model = model;
    const std::string n = std::to_string(index % 3);
    const char* file = form == Form::Robot ? "robot_police_" : form == Form::Bike ? "motorbike_" : "flybike_";
    GameObject* built =
        engine::instantiateModel(engine::modelPath(file + n), model->position(), model->rotation(), model);
    built->transform()->setLocalPosition(glm::vec3(0));
    built->transform()->setLocalRotation(glm::quat(1, 0, 0, 0));
    m.muzzle = findDescendant(model, "muzzle");
    if (form == Form::Robot) {
        engine::HumanoidRig::attach(built);
        m.leftArm = findDescendant(model, "leftUpperArm");
        m.rightArm = findDescendant(model, "rightUpperArm");
        m.leftLeg = findDescendant(model, "leftUpperLeg");
        m.rightLeg = findDescendant(model, "rightUpperLeg");
        if (Transform* hand = findDescendant(model, "rightHand")) m.equipPoint = child("equip", hand);
        baton(findDescendant(model, "leftHand"), trim);
        return m;
    }
    if (form == Form::Bike) {
        m.frontWheel = findDescendant(model, "wheelFront");
        m.rearWheel = findDescendant(model, "wheelRear");
        addRider(model, {0, 0.95f, -0.2f}, livery, trim);
        return m;
    }
    addRider(model, {0, 0.85f, -0.25f}, livery, trim);
    return m;
}

// --- effects and projectiles --------------------------------------------------------------------------

// A one-shot particle effect by preset name; it removes itself after `lifetime` seconds at the latest.
engine::Prefab effect(const std::string& name, float lifetime = 1.5f) {
    return engine::Prefab(name, [name, lifetime] {
        GameObject* go = engine::ParticlePresets::spawn(name);
        if (!go) go = GameObject::create(name);
        go->addComponent<game::DestroyByTimeExtended>()->lifeTime = lifetime;
        return go;
    });
}

engine::Prefab bullet(const std::string& name, glm::vec4 colour, int damage, float radius) {
    return engine::Prefab(name, [name, colour, damage, radius] {
        auto* go = GameObject::create(name);
        go->setTag("Bullet");
        go->transform()->setLocalScale({0.18f, 0.18f, 0.9f});
        auto* mr = go->addComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Capsule, colour);
        mr->material().unlit = true;
        mr->material().emission = glm::vec3(colour);
        auto* p = go->addComponent<kits::weapons::Projectile>();
        p->damage = damage;
        p->explosionRadius = radius;
        p->explosionForce = 600.f;
        p->lifetime = 2.5f;
        const bool big = radius > 2.f;
        p->onExplode = [big](const glm::vec3& at) {
            engine::ParticlePresets::spawn(big ? "explosion" : "sparks", at);
        };
        return go;
    });
}

// Plays a one-shot on the scene's sound player. Looked up at each call: coming from the menu, the menu's
// player (kept across scene loads) is the one in charge and this scene's own copy has removed itself.
void effectSound(const std::shared_ptr<engine::AudioClip>& clip) {
    if (auto* sounds = game::SoundManager::Instance()) sounds->EffectsSounds(clip);
}

std::shared_ptr<engine::AudioClip> clip(const std::string& name) {
    return engine::AudioClip::load(engine::Application::dataPath() / "sounds" / (name + ".wav"));
}

// --- the HUD ------------------------------------------------------------------------------------------

GameObject* panel(GameObject* parent, const std::string& name) {
    auto* go = GameObject::create(name);
    go->transform()->setParent(parent->transform(), false);
    ui::rectTransformOf(go)->stretch();
    return go;
}

ui::Text* hint(GameObject* parent, const std::string& text) {
    auto* holder = UiLook::element(parent, "controlsHint", {0.5f, 0.f}, {1240, 40}, {0, 30});
    auto* t = UiLook::label(holder, "hintText", text, game::TextStyles::ContentStyleC);
    t->setFontSize(18);
    return t;
}

// A round on-screen button bound to an action of the binding table.
void touchButton(GameObject* parent, kits::touch::Action action, const std::string& caption, glm::vec2 anchor,
                 glm::vec2 offset, float size = 96) {
    const auto& b = kits::touch::InputBindings::of(action);
    auto* go = UiLook::element(parent, std::string(b.screenButton), anchor, {size, size}, offset);
    auto* img = go->addComponent<ui::Image>();
    img->setColor(ui::Color{0.1f, 0.2f, 0.4f, 0.55f});
    go->addComponent<kits::touch::TouchButton>()->buttonName = std::string(b.screenButton);
    auto* t = UiLook::label(go, "caption", caption, game::TextStyles::ButtonStyleA);
    t->setFontSize(16);
}

void joystick(GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset, const char* h,
              const char* v) {
    auto* pad = UiLook::element(parent, name, anchor, {220, 220}, offset);
    pad->addComponent<ui::Image>()->setColor(ui::Color{0.1f, 0.15f, 0.3f, 0.35f});
    auto* knob = UiLook::element(pad, "knob", {0.5f, 0.5f}, {90, 90});
    auto* k = knob->addComponent<ui::Image>();
    k->setColor(ui::Color{0.8f, 0.9f, 1.f, 0.6f});
    k->setRaycastTarget(false);
    auto* stick = pad->addComponent<kits::touch::VirtualJoystick>();
    stick->horizontalAxis = h;
    stick->verticalAxis = v;
    stick->knob = knob->transform();
}

// One form's control set on the HUD: a line of key hints and, on touch screens, the on-screen controls.
GameObject* controlSet(GameObject* hud, const std::string& name, const std::string& keys,
                       const std::vector<std::pair<kits::touch::Action, std::string>>& buttons,
                       bool crosshair = false) {
    auto* set = panel(hud, name);
    hint(set, keys);
    if (crosshair) {
        auto* dot = UiLook::element(set, "crosshair", {0.5f, 0.5f}, {8, 8});
        auto* img = dot->addComponent<ui::Image>();
        img->setColor(ui::Color{1, 1, 1, 0.85f});
        img->setRaycastTarget(false);
        for (int k = 0; k < 4; ++k) {
            const glm::vec2 off[4] = {{14, 0}, {-14, 0}, {0, 14}, {0, -14}};
            auto* tick = UiLook::element(set, "crosshairTick", {0.5f, 0.5f},
                                         k < 2 ? glm::vec2(10, 2) : glm::vec2(2, 10), off[k]);
            auto* ti = tick->addComponent<ui::Image>();
            ti->setColor(ui::Color{1, 1, 1, 0.85f});
            ti->setRaycastTarget(false);
        }
    }
    auto* onScreen = panel(set, "OnScreen");
    onScreen->addComponent<kits::touch::OnScreenControlsSwitch>();
    auto* touch = panel(onScreen, "TouchControls");
    joystick(touch, "MoveStick", {0.f, 0.f}, {170, 190}, "Horizontal", "Vertical");
    joystick(touch, "LookPad", {1.f, 0.f}, {-470, 190}, "LookX", "LookY");
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const float col = static_cast<float>(i % 3), row = static_cast<float>(i / 3);
        touchButton(touch, buttons[i].first, buttons[i].second, {1.f, 0.f},
                    {-70 - col * 108, 70 + row * 108});
    }
    set->setActive(false);
    return set;
}

// --- practice targets ---------------------------------------------------------------------------------

void practiceTargets(const glm::vec3& spawn, const std::shared_ptr<engine::AudioClip>& boom,
                     game::SoundManager*) {
    using engine::PrimitiveMesh;
    auto* group = GameObject::create("PracticeTargets");
    auto blast = [boom](float amount) {
        if (amount == 0) effectSound(boom);
    };
    for (int k = 0; k < 6; ++k) {
        auto* c = GameObject::create("Crate " + std::to_string(k));
        c->transform()->setParent(group->transform(), false);
        c->transform()->setPosition(spawn + glm::vec3(-3.f + (k % 3) * 1.1f, 0.5f + (k / 3) * 1.02f, 12.f));
        c->addComponent<engine::MeshRenderer>(PrimitiveMesh::Box, glm::vec4(0.6f, 0.45f, 0.25f, 1));
        c->addComponent<engine::BoxCollider>();
        c->addComponent<engine::Rigidbody>()->setMass(20.f);
        auto* t = c->addComponent<game::PracticeTarget>();
        t->maxHealth = t->health = 30.f;
        t->explosion = effect("explosion", 2.f);
        t->onHit = blast;
    }
    for (int k = 0; k < 4; ++k) {
        auto* b = GameObject::create("Barrel " + std::to_string(k));
        b->transform()->setParent(group->transform(), false);
        b->transform()->setPosition(spawn + glm::vec3(3.5f, 0.6f, 10.f + k * 1.4f));
        b->transform()->setLocalScale({0.8f, 1.2f, 0.8f});
        b->addComponent<engine::MeshRenderer>(PrimitiveMesh::Cylinder, glm::vec4(0.75f, 0.15f, 0.1f, 1));
        b->addComponent<engine::CapsuleCollider>()->setRadius(0.5f);
        b->getComponent<engine::CapsuleCollider>()->setHeight(1.f);
        b->addComponent<engine::Rigidbody>()->setMass(30.f);
        auto* t = b->addComponent<game::PracticeTarget>();
        t->maxHealth = t->health = 25.f;
        t->blastRadius = 7.f;
        t->blastForce = 2500.f;
        t->explosion = effect("explosion", 2.f);
        t->onHit = blast;
    }
    // a training dummy that stands up again
    auto* d = GameObject::create("TrainingDummy");
    d->transform()->setParent(group->transform(), false);
    d->transform()->setPosition(spawn + glm::vec3(-5.f, 0, 22.f));
    d->transform()->setEulerAngles({0, 180, 0});
    d->setTag("Enemy");
    content::common::HumanoidLook look;
    look.body = {0.8f, 0.5f, 0.1f, 1};
    look.legs = {0.3f, 0.3f, 0.3f, 1};
    content::common::RigBodies::humanoid(d, look);
    auto* cap = d->addComponent<engine::CapsuleCollider>();
    cap->setRadius(0.4f);
    cap->setHeight(1.8f);
    cap->setCenter({0, 0.9f, 0});
    d->addComponent<engine::Rigidbody>()->setIsKinematic(true);
    auto* t = d->addComponent<game::PracticeTarget>();
    t->maxHealth = t->health = 150.f;
    t->respawnAfter = 3.f;
    t->blastForce = 0;
    t->explosion = effect("sparks", 1.f);
}

} // namespace

void buildCampaignGamePlay() {
    using kits::touch::Action;
    city::CitySettings cs;
    cs.props = 40;
    auto* cityRoot = city::buildCity(cs);
    city::applyCityLighting();
    const auto& layout = cityRoot->getComponent<city::City>()->layout();
    const auto& spawns = layout.pointSet(city::CitySets::playerSpawns);
    const glm::vec3 spawn =
        spawns.empty() ? glm::vec3(0) : glm::vec3(spawns.front().x, 0.f, spawns.front().z);

    // sound player of the scene
    auto* soundObject = GameObject::create("SoundManager");
    auto* sounds = soundObject->addComponent<game::SoundManager>();
    sounds->effects = soundObject->addComponent<engine::AudioSource>();
    sounds->bgAmbientCity = soundObject->addComponent<engine::AudioSource>();
    sounds->bgMission = soundObject->addComponent<engine::AudioSource>();
    sounds->useClipsFrom(engine::Application::dataPath() / "sounds");
    const auto shot = clip("shot"), hit = clip("hit"), boom = clip("explosion"),
               transform = clip("transform");

    // cameras of the three forms (each shown with its form's controls) and the minimap
    auto* robotCam = formCamera("RobotCamera");
    auto* orbit = robotCam->gameObject()->addComponent<kits::shooter::ThirdPersonCamera>();
    auto* bikeCam = formCamera("BikeCamera");
    auto* follow = bikeCam->gameObject()->addComponent<kits::cameras::BikeFollowCamera>();
    auto* flyCam = formCamera("FlyCamera");
    auto* flight = flyCam->gameObject()->addComponent<kits::cameras::FlightCameraView>();
    auto* minimap = GameObject::create("Minimap")->addComponent<kits::minimap::MinimapView>();

    // the HUD
    auto* hud = GameObject::create("GamePlayHud");
    auto* canvas = hud->addComponent<ui::Canvas>();
    canvas->setScaleMode(ui::CanvasScaleMode::ScaleWithScreenSize);
    canvas->setReferenceResolution({1280, 720});
    canvas->setMatchWidthOrHeight(0.5f);
    canvas->setSortingOrder(10);
    auto* bar = UiLook::element(hud, "healthSlider", {0.f, 1.f}, {320, 26}, {190, -34});
    bar->addComponent<ui::Image>()->setColor(ui::Color{0.1f, 0.1f, 0.12f, 0.75f});
    auto* fill = UiLook::element(bar, "fill", {0.f, 0.5f}, {320, 20});
    ui::rectTransformOf(fill)->stretch(3, 3, 3, 3);
    fill->addComponent<ui::Image>()->setColor(ui::Color{0.2f, 0.85f, 0.3f, 1});
    auto* slider = bar->addComponent<ui::Slider>();
    slider->setFillRect(ui::rectTransformOf(fill));
    slider->interactable = false;
    auto* statusHolder = UiLook::element(hud, "status", {0.f, 1.f}, {700, 34}, {380, -70});
    auto* status = UiLook::label(statusHolder, "statusText", "", game::TextStyles::ContentStyleA,
                                 ui::TextAnchor::MiddleLeft);
    status->setFontSize(22);
    auto* statusLabel = hud->addComponent<game::PlayerStatusLabel>();
    statusLabel->label = status;
    // no practice-target count here: in a level the enemies left are the count that matters

    auto* pauseMenu = hud->addComponent<game::PauseMenu>();
    auto* pauseButton = UiLook::button(hud, "OnPause", "II", {1.f, 1.f}, {64, 64}, {-52, -52});
    pauseButton->onClick().addListener([pauseMenu] { pauseMenu->OnPause(); });
    auto* pausePanel = UiLook::element(hud, "pausePanel", {0.5f, 0.5f}, {760, 560});
    UiLook::panelBackground(pausePanel);
    auto* title = UiLook::element(pausePanel, "title", {0.5f, 1.f}, {700, 60}, {0, -44});
    UiLook::label(title, "titleText", "PAUSED", game::TextStyles::HeadingStyleA);
    std::string help;
    for (const auto& line : kits::touch::InputBindings::helpLines())
        help += line + "\n";
    auto* helpHolder = UiLook::element(pausePanel, "controlsHelp", {0.5f, 0.5f}, {700, 380}, {0, -10});
    UiLook::label(helpHolder, "controlsHelpText", help, game::TextStyles::ContentStyleC,
                  ui::TextAnchor::UpperLeft)
        ->setFontSize(15);
    auto* resume = UiLook::button(pausePanel, "OnResume", "RESUME", {0.5f, 0.f}, {240, 64}, {0, 52},
                                  UiLook::confirmColor);
    resume->onClick().addListener([pauseMenu] { pauseMenu->OnResume(); });
    pausePanel->setActive(false);
    pauseMenu->pausePanel = pausePanel;

    auto* robotControls = controlSet(hud, "RobotControls",
                                     "WASD move · mouse look · LMB/F fire · RMB/Z aim · Space jump · Shift "
                                     "sprint · Ctrl roll · Q/E melee · "
                                     "G power-up · B bike",
                                     {{Action::Fire, "FIRE"},
                                      {Action::Jump, "JUMP"},
                                      {Action::Roll, "ROLL"},
                                      {Action::Sprint, "SPRINT"},
                                      {Action::MeleeWeak, "HIT"},
                                      {Action::MeleeStrong, "SMASH"},
                                      {Action::PowerUp, "POWER"},
                                      {Action::Aim, "AIM"},
                                      {Action::ToBike, "BIKE"}},
                                     true);
    auto* bikeControls = controlSet(
        hud, "BikeControls",
        "W/S throttle and brake · A/D steer · Space handbrake · Shift boost · LMB/F fire · R robot · V fly",
        {{Action::Fire, "FIRE"},
         {Action::Brake, "DRIFT"},
         {Action::Boost, "BOOST"},
         {Action::ToRobot, "ROBOT"},
         {Action::ToFlyingBike, "FLY"}});
    auto* flyControls = controlSet(
        hud, "FlyControls",
        "W/S thrust · A/D turn · Space climb · Ctrl sink · Shift boost · LMB/F fire · B bike · R robot",
        {{Action::Fire, "FIRE"},
         {Action::Ascend, "UP"},
         {Action::Descend, "DOWN"},
         {Action::Boost, "BOOST"},
         {Action::ToBike, "BIKE"}});

    pausePanel->transform()->setAsLastSibling(); // drawn over the control sets

    // the forms: three robots, three motorbikes, three flying bikes, all hidden until chosen
    // each form is a root object: the combat effects find the character's parts from the root of its limbs
    std::vector<engine::Ref<GameObject>> robots, bikes, flyBikes;
    std::vector<game::CharacterCustomEffects*> allEffects;
    for (int i = 0; i < 3; ++i) {
        auto* r = GameObject::create("Robot " + std::to_string(i));
        r->setTag("Player");
        r->transform()->setPosition(spawn);
        FormModel m = formModel(Form::Robot, i, r);
        auto* c = r->addComponent<game::RobotCharacterController>();
        c->maxHealth = c->currentHealth = 100.f;
        c->isPowerUpTarget = [](GameObject* o) { return o->compareTag("Enemy"); };
        // passers-by are not fought: the baton makes them give up, a blow only pushes them
        c->meleeDamages = [](const GameObject& o) { return !o.compareTag("Civilian"); };
        auto* shooter = r->addComponent<kits::shooter::ShooterManager>();
        shooter->onShot = [shot, hit](const kits::shooter::ShotResult& s) {
            effectSound(shot);
            const glm::vec3 dir =
                glm::length(s.to - s.from) > 1e-3f ? glm::normalize(s.to - s.from) : glm::vec3(0, 0, 1);
            engine::ParticlePresets::spawn("muzzleFlash", s.from, glm::quatLookAt(-dir, glm::vec3(0, 1, 0)));
            if (s.hit)
                engine::ParticlePresets::spawn("sparks", s.to, glm::quatLookAt(dir, glm::vec3(0, 1, 0)));
            if (s.hit && s.target && s.target->getComponent<game::PracticeTarget>()) effectSound(hit);
        };
        auto* items = r->addComponent<kits::shooter::ItemManager>();
        // the weapon set: a rifle for each robot
        // the model carries the gun itself: the weapon object is its mount, firing from the model's muzzle
        auto* gun = GameObject::create("rifle");
        gun->transform()->setParent(r->transform(), false);
        auto* weapon = gun->addComponent<kits::shooter::ShooterWeapon>();
        weapon->muzzle = m.muzzle ? m.muzzle : child("muzzle", gun->transform(), {0, 0.02f, 0.55f});
        weapon->damage = 10;
        gun->setActive(false);
        items->items.push_back(gun);
        auto* fx = r->addComponent<game::CharacterCustomEffects>();
        fx->leftArmParticle = fx->rightArmParticle = fx->leftLegParticle = fx->rightLegParticle =
            effect("sparks", 0.6f);
        fx->powerupParticle = effect("explosion", 2.5f);
        fx->jumpInitiateParticle = effect("muzzleFlash", 0.5f);
        fx->jumpLandParticle = effect("sparks", 0.8f);
        fx->itemMng = items;
        allEffects.push_back(fx);
        fx->leftArms.push_back(m.leftArm);
        fx->rightArms.push_back(m.rightArm);
        fx->leftLegs.push_back(m.leftLeg);
        fx->rightLegs.push_back(m.rightLeg);
        fx->equippoints.push_back(m.equipPoint);
        auto* trail = game::SprintTrail::create(r);
        fx->sprintParticles.push_back(trail);
        fx->customInventary = {game::CustomInventary{}, game::CustomInventary{{gun}, 0}};
        auto* health = r->addComponent<game::SetSliderValueBasedOnHealth>();
        health->isRobot = true;
        health->healthSlider = slider;
        r->addComponent<engine::AudioSource>();
        r->addComponent<game::FootstepSounds>()->step = clip("footstep");
        r->setActive(false);
        robots.push_back(r);
    }
    // the effects pick their limbs by the chosen robot's number; each robot form only has its own
    for (auto* fx : allEffects) {
        auto own = std::make_tuple(fx->leftArms[0], fx->rightArms[0], fx->leftLegs[0], fx->rightLegs[0],
                                   fx->equippoints[0], fx->sprintParticles[0]);
        fx->leftArms.assign(3, std::get<0>(own));
        fx->rightArms.assign(3, std::get<1>(own));
        fx->leftLegs.assign(3, std::get<2>(own));
        fx->rightLegs.assign(3, std::get<3>(own));
        fx->equippoints.assign(3, std::get<4>(own));
        fx->sprintParticles.assign(3, std::get<5>(own));
    }
    for (int i = 0; i < 3; ++i) {
        auto* b = GameObject::create("Motorbike " + std::to_string(i));
        b->setTag("Player");
        b->transform()->setPosition(spawn);
        FormModel m = formModel(Form::Bike, i, b);
        kits::vehicles::addMotorbike(b, {m.frontWheel, m.rearWheel, m.model});
        auto* h = b->addComponent<game::PlayerHealthBike>();
        h->applyDamage = true;
        auto* s = b->addComponent<game::SetSliderValueBasedOnHealth>();
        s->isBike = true;
        s->healthSlider = slider;
        auto* launcher = b->addComponent<kits::weapons::WeaponLauncher>();
        launcher->slots.push_back(
            {bullet("bikeBullet", {1.f, 0.8f, 0.2f, 1}, 15, 1.5f), m.muzzle, 7.f, 90.f});
        launcher->onLaunch = [shot](GameObject*) { effectSound(shot); };
        auto* engineAudio = b->addComponent<engine::AudioSource>();
        engineAudio->setClip(clip("bikeEngine"));
        b->addComponent<game::EngineSound>();
        b->setActive(false);
        bikes.push_back(b);
    }
    for (int i = 0; i < 3; ++i) {
        auto* f = GameObject::create("FlyingBike " + std::to_string(i));
        f->setTag("Player");
        f->transform()->setPosition(spawn);
        FormModel m = formModel(Form::FlyingBike, i, f);
        auto* flyer = kits::vehicles::addFlyingBike(f);
        flyer->altitudeCeiling = layout.max.y + 40.f;
        auto* h = f->addComponent<game::PlayerHealthBike>();
        h->applyDamage = true;
        auto* s = f->addComponent<game::SetSliderValueBasedOnHealth>();
        s->isBike = true;
        s->healthSlider = slider;
        auto* launcher = f->addComponent<kits::weapons::WeaponLauncher>();
        launcher->slots.push_back({bullet("rocket", {0.4f, 0.9f, 1.f, 1}, 40, 4.f), m.muzzle, 3.f, 70.f});
        launcher->onLaunch = [shot](GameObject*) { effectSound(shot); };
        f->addComponent<game::FlyPlayerShooter>();
        f->addComponent<game::FlyingObject>();
        auto* jet = f->addComponent<engine::AudioSource>();
        jet->setClip(clip("jet"));
        auto* js = f->addComponent<game::EngineSound>();
        js->idlePitch = 1.f;
        js->topPitch = 1.8f;
        js->topSpeed = 44.f;
        f->setActive(false);
        flyBikes.push_back(f);
    }
    // the transformation effect shown at every change of form
    auto* burst = GameObject::create("TransformationEffect");
    burst->addComponent<game::TransfomationParticleHandler>();
    burst->setActive(false);

    // the transformation manager and its control sets
    auto* managerObject = GameObject::create("PlayerStateManager");
    auto* manager = managerObject->addComponent<game::PlayerStateManager>();
    manager->robots = robots;
    manager->bikes = bikes;
    manager->flyBikes = flyBikes;
    manager->robotControlData = {robotControls, robotCam->gameObject()};
    manager->bikeData = {bikeControls, bikeCam->gameObject()};
    manager->flyControlData = {flyControls, flyCam->gameObject()};
    manager->bikecamera = follow;
    manager->view = flight;
    manager->map = minimap;
    auto* handler = GameObject::create("PlayerHandlerGamePlay")->addComponent<game::PlayerHandlerGamePlay>();
    handler->tpsPlayer = robots[0];
    handler->bike = bikes[0];
    handler->flyingBike = flyBikes[0];

    auto* input = GameObject::create("PlayerControls")->addComponent<game::PlayerControlsInput>();
    input->manager = manager;
    input->robotCamera = orbit;
    input->bikeCamera = follow;
    input->flyCamera = flight;
    input->transformEffect = burst;
    input->onTransform = [transform, manager] {
        effectSound(transform);
        if (engine::Transform* p = manager->GetCurrentPlayer())
            engine::ParticlePresets::spawn("transformation", p->position() + glm::vec3(0, 1, 0));
    };
    input->onPause = [pauseMenu] { pauseMenu->Toggle(); };
    auto* cursor = GameObject::create("CursorLockHide")->addComponent<game::CursorLockHide>();
    cursor->panels = {pausePanel};

    practiceTargets(spawn, boom, sounds);

    // the level itself: soldiers, briefing, panels and the HUD pieces of the level
    addLevelFlow({hud, cityRoot, spawn, pausePanel, pauseButton, resume, input, cursor, minimap});
}

} // namespace content::campaign
