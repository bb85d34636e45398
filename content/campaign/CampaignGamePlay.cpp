/*
 * Assembles the campaign's play scene in one pass, with a Play record carrying the pieces from
 * step to step. The city comes first because its layout decides where the level starts; cameras
 * and HUD follow, then the nine player forms, which need the HUD's health bar, and then the
 * manager and input objects that tie forms, control sets and cameras together. The level flow,
 * opponents, street life and missions are added last, on top of those pieces. Each step reads
 * pointers left by earlier ones, so the order of calls in buildCampaignGamePlay matters.
 */
#include "content/campaign/CampaignGamePlay.h"

#include <string>
#include <vector>

#include "content/campaign/CampaignData.h"
#include "content/campaign/CampaignLevel.h"
#include "content/campaign/CityMissions.h"
#include "content/campaign/HeavyLevels.h"
#include "content/campaign/LevelDistricts.h"
#include "content/city/City.h"
#include "content/city/CityEdges.h"
#include "content/city/StreetLife.h"
#include "content/common/Effects.h"
#include "content/common/HudParts.h"
#include "content/common/PausePanel.h"
#include "content/common/RigBodies.h"
#include "content/common/RobotParts.h"
#include "content/common/SceneParts.h"
#include "engine/animation/HumanoidRig.h"
#include "engine/animation/RigParts.h"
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
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/data/GameManager.h"
#include "game/gameplay/CursorLockHide.h"
#include "game/gameplay/EngineSound.h"
#include "game/gameplay/FlyPlayerShooter.h"
#include "game/gameplay/FlyingObject.h"
#include "game/gameplay/PlayerControlsInput.h"
#include "game/gameplay/PlayerHandlerGamePlay.h"
#include "game/gameplay/PlayerHealthBike.h"
#include "game/gameplay/PlayerStateManager.h"
#include "game/gameplay/PlayerStatusLabel.h"
#include "game/gameplay/PracticeTarget.h"
#include "game/gameplay/SetSliderValueBasedOnHealth.h"
#include "game/gameplay/TransfomationParticleHandler.h"
#include "game/services/SoundManager.h"
#include "game/ui_framework/TextPlate.h"
#include "game/ui_framework/UiLook.h"
#include "kits/cameras/BikeFollowCamera.h"
#include "kits/cameras/FlightCameraView.h"
#include "kits/minimap/MinimapView.h"
#include "kits/shooter/ThirdPersonCamera.h"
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
using kits::touch::Action;
namespace ui = engine::ui;

namespace {

// --- the models of the three forms --------------------------------------------------------------------

enum class Form { Robot, Bike, FlyingBike };

// The named parts the gameplay needs of a form's model.
struct FormModel {
    Transform* model = nullptr;      // the visual root (rolled, leaned)
    Transform* muzzle = nullptr;     // where shots leave
    // Both wheels stay null for the robot and the flying bike; only the Bike branch of formModel
    // looks them up.
    Transform* frontWheel = nullptr; // bikes
    Transform* rearWheel = nullptr;
};

// Entry n goes with the model files numbered n. Here the two tables colour only the rider that
// formModel seats on the bikes; the robot form does not use them.
const glm::vec4 kLivery[3] = {{0.12f, 0.26f, 0.62f, 1}, {0.75f, 0.75f, 0.8f, 1}, {0.1f, 0.1f, 0.12f, 1}};
const glm::vec4 kTrim[3] = {{1.f, 0.85f, 0.1f, 1}, {0.1f, 0.35f, 0.9f, 1}, {0.9f, 0.15f, 0.15f, 1}};

Transform* child(const char* name, Transform* parent, glm::vec3 at = glm::vec3(0)) {
    return engine::rig::makeBone(name, parent, at);
}

// The robot riding a bike: a crouched body with arms to the bars.
void addRider(Transform* model, glm::vec3 seat, glm::vec4 livery, glm::vec4 trim) {
    using content::common::RigBodies;
    using engine::PrimitiveMesh;
    // All body parts hang from this one node under the model, so the rider leans and rolls with
    // the bike, and moving the seat moves the whole figure.
    Transform* rider = child("rider", model, seat);
    RigBodies::addPart(rider, PrimitiveMesh::Box, {0, 0.38f, 0.12f}, {0.42f, 0.5f, 0.26f}, livery,
                       {35, 0, 0}); // torso
    RigBodies::addPart(rider, PrimitiveMesh::Sphere, {0, 0.78f, 0.36f}, {0.26f, 0.28f, 0.28f},
                       {0.7f, 0.72f, 0.78f, 1});
    RigBodies::addPart(rider, PrimitiveMesh::Box, {0, 0.8f, 0.48f}, {0.2f, 0.06f, 0.04f}, trim); // visor
    // One pass per side: the sign of side mirrors x, giving an arm at -0.26 and 0.26 and a leg at
    // -0.2 and 0.2.
    for (float side : {-1.f, 1.f}) {
        RigBodies::addPart(rider, PrimitiveMesh::Capsule, {side * 0.26f, 0.5f, 0.5f}, {0.12f, 0.3f, 0.12f},
                           livery, {70, 0, 0});
        RigBodies::addPart(rider, PrimitiveMesh::Capsule, {side * 0.2f, -0.05f, 0.2f}, {0.15f, 0.3f, 0.15f},
                           livery * 0.8f, {-60, 0, 0});
    }
}

// Builds the model of a form under `root` from the shipped models ("robot_police_<n>", "motorbike_<n>",
// "flybike_<n>"), and answers the named nodes the gameplay drives.
FormModel formModel(Form form, int index, GameObject* root) {
    // The index wraps at three for files and colours alike: index 4 would use the files ending in
    // 1 and the second livery.
    FormModel m;
    const glm::vec4 livery = kLivery[index % 3], trim = kTrim[index % 3];
    Transform* model = child("model", root->transform());
    m.model = model;
    const std::string n = std::to_string(index % 3);
    // Together with the wrapped index this gives the file name, for example "motorbike_1" for
    // Form::Bike with index 1.
    const char* file = form == Form::Robot ? "robot_police_" : form == Form::Bike ? "motorbike_" : "flybike_";
    GameObject* built =
        engine::instantiateModel(engine::modelPath(file + n), model->position(), model->rotation(), model);
    // The local pose is reset so that the loaded model sits exactly on the "model" node. That node
    // is what gets rolled and leaned, and the form's root keeps the spawn position and heading.
    built->transform()->setLocalPosition(glm::vec3(0));
    built->transform()->setLocalRotation(glm::quat(1, 0, 0, 0));
    m.muzzle = findDescendant(model, "muzzle");
    // The rig goes on the loaded model itself, not on the "model" node above it. The robot returns
    // here, before any rider is added.
    if (form == Form::Robot) {
        engine::HumanoidRig::attach(built);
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

// --- projectiles --------------------------------------------------------------------------------------

engine::Prefab bullet(const std::string& name, glm::vec4 colour, int damage, float radius) {
    // The blast radius also picks the impact effect: the motorbike's 1.5 stays at or below 2 and
    // gives sparks, the flying bike's 4 gives an explosion.
    return common::projectile(name, colour, damage, radius, {0.18f, 0.18f, 0.9f}, 2.5f,
                              radius > 2.f ? "explosion" : "sparks");
}

// --- practice targets ---------------------------------------------------------------------------------

// Crates, barrels and a training dummy ahead of the start, to try the weapons on. They are not opponents:
// nothing of the level counts or points at them.
void practiceTargets(const glm::vec3& start, float yaw) {
    using engine::PrimitiveMesh;
    // Every target is parented to this group with local coordinates, so turning the group turns
    // the whole range. With a yaw of 0, the first crate stands at the start plus (-3, 0.5, 12).
    auto* group = GameObject::create("PracticeTargets");
    // laid out ahead of the start, whichever way it faces
    group->transform()->setPosition(start);
    group->transform()->setEulerAngles({0, yaw, 0});
    // The boom plays only when the reported amount is exactly 0; any other hit stays silent here.
    // The clip is fetched once and shared by the crates and barrels through copies of this
    // callback.
    auto blast = [boom = common::clip("explosion")](float amount) {
        if (amount == 0) common::playEffect(boom);
    };
    for (int k = 0; k < 6; ++k) {
        auto* c = GameObject::create("Crate " + std::to_string(k));
        c->transform()->setParent(group->transform(), false);
        // Two layers of three: k % 3 picks the column and k / 3 the layer, so crate 4 lands at x
        // -1.9, y 1.52. The steps of 1.1 and 1.02 are slightly more than a crate's unit size, so
        // the bodies do not start out overlapping.
        c->transform()->setLocalPosition(glm::vec3(-3.f + (k % 3) * 1.1f, 0.5f + (k / 3) * 1.02f, 12.f));
        c->addComponent<engine::MeshRenderer>(PrimitiveMesh::Box, glm::vec4(0.6f, 0.45f, 0.25f, 1));
        c->addComponent<engine::BoxCollider>();
        c->addComponent<engine::Rigidbody>()->setMass(20.f);
        auto* t = c->addComponent<game::PracticeTarget>();
        t->maxHealth = t->health = 30.f;
        t->explosion = common::effect("explosion", 2.f);
        t->onHit = blast;
    }
    for (int k = 0; k < 4; ++k) {
        auto* b = GameObject::create("Barrel " + std::to_string(k));
        b->transform()->setParent(group->transform(), false);
        // The barrels stand in a row at z 10, 11.4, 12.8 and 14.2. The row is 4.2 long, well under
        // the blast radius of 7, so each barrel has all the others within reach.
        b->transform()->setLocalPosition(glm::vec3(3.5f, 0.6f, 10.f + k * 1.4f));
        b->transform()->setLocalScale({0.8f, 1.2f, 0.8f});
        b->addComponent<engine::MeshRenderer>(PrimitiveMesh::Cylinder, glm::vec4(0.75f, 0.15f, 0.1f, 1));
        b->addComponent<engine::CapsuleCollider>()->setRadius(0.5f);
        b->getComponent<engine::CapsuleCollider>()->setHeight(1.f);
        b->addComponent<engine::Rigidbody>()->setMass(30.f);
        auto* t = b->addComponent<game::PracticeTarget>();
        t->maxHealth = t->health = 25.f;
        t->blastRadius = 7.f;
        t->blastForce = 2500.f;
        t->explosion = common::effect("explosion", 2.f);
        t->onHit = blast;
    }
    // a training dummy that stands up again
    auto* d = GameObject::create("TrainingDummy");
    d->transform()->setParent(group->transform(), false);
    d->transform()->setLocalPosition(glm::vec3(-5.f, 0, 22.f));
    // Turned half round relative to the group, so the dummy looks back towards the start.
    d->transform()->setLocalEulerAngles({0, 180, 0});
    content::common::HumanoidLook look;
    look.body = {0.8f, 0.5f, 0.1f, 1};
    look.legs = {0.3f, 0.3f, 0.3f, 1};
    content::common::RigBodies::humanoid(d, look);
    auto* cap = d->addComponent<engine::CapsuleCollider>();
    cap->setRadius(0.4f);
    cap->setHeight(1.8f);
    // Half the height of 1.8, which puts the capsule's lower end at the dummy's feet and its top
    // at 1.8.
    cap->setCenter({0, 0.9f, 0});
    // Kinematic, so hits and nearby barrel blasts cannot push the dummy off its place by physics
    // forces.
    d->addComponent<engine::Rigidbody>()->setIsKinematic(true);
    auto* t = d->addComponent<game::PracticeTarget>();
    t->maxHealth = t->health = 150.f;
    // The crates and barrels leave this at its default; only the dummy is given a delay after
    // which it returns.
    t->respawnAfter = 3.f;
    // No push from the dummy's own end. It also gets no onHit callback, so the boom of the crates
    // and barrels is not played for it.
    t->blastForce = 0;
    t->explosion = common::effect("sparks", 1.f);
}

// --- the scene's pieces -------------------------------------------------------------------------------

// The pieces of the play scene that the later steps wire together.
struct Play {
    // Spawn and heading are set by buildCampaignGamePlay before any builder runs; buildForms
    // places all nine forms with them and the practice range is laid out from the same pair.
    glm::vec3 spawn{0.f};
    float heading = 0; // degrees about the vertical the forms face at the start
    // Filled by buildHud. buildForms copies the slider pointer into each form, so building the
    // forms first would leave them with a null health bar.
    GameObject* hud = nullptr;
    ui::Slider* slider = nullptr;
    kits::shooter::ThirdPersonCamera* orbit = nullptr;
    kits::cameras::BikeFollowCamera* follow = nullptr;
    kits::cameras::FlightCameraView* flight = nullptr;
    engine::Camera *robotCam = nullptr, *bikeCam = nullptr, *flyCam = nullptr;
    kits::minimap::MinimapView* minimap = nullptr;
    common::PausePanel pause;
    ui::Button* pauseButton = nullptr;
    GameObject *robotControls = nullptr, *bikeControls = nullptr, *flyControls = nullptr;
    // Each list holds three entries in model order, so entry i is the form built from index i.
    // buildManager relies on entry 0 being present in all three.
    std::vector<engine::Ref<GameObject>> robots, bikes, flyBikes;
};

// Three separate sources on one object let effects and the two background tracks sound at the same
// time. The sources are assigned before the clips folder is handed over.
void buildSoundManager() {
    auto* soundObject = GameObject::create("SoundManager");
    auto* sounds = soundObject->addComponent<game::SoundManager>();
    sounds->effects = soundObject->addComponent<engine::AudioSource>();
    sounds->bgAmbientCity = soundObject->addComponent<engine::AudioSource>();
    sounds->bgMission = soundObject->addComponent<engine::AudioSource>();
    sounds->useClipsFrom(engine::Application::dataPath() / "sounds");
}

// Cameras of the three forms (each shown with its form's controls) and the minimap.
void buildCameras(Play& p) {
    // Each view component sits on its camera's own object. buildManager later hands those objects
    // over beside the matching control sets, so a form's camera and controls can be switched as a
    // pair.
    p.robotCam = formCamera("RobotCamera");
    p.orbit = p.robotCam->gameObject()->addComponent<kits::shooter::ThirdPersonCamera>();
    p.bikeCam = formCamera("BikeCamera");
    p.follow = p.bikeCam->gameObject()->addComponent<kits::cameras::BikeFollowCamera>();
    p.flyCam = formCamera("FlyCamera");
    p.flight = p.flyCam->gameObject()->addComponent<kits::cameras::FlightCameraView>();
    p.minimap = GameObject::create("Minimap")->addComponent<kits::minimap::MinimapView>();
}

// The health bar, the status line, the pause button and panel, the three forms' control sets.
void buildHud(Play& p) {
    p.hud = common::hudCanvas();
    // One bar serves all nine forms: every robot and bike is given this same slider.
    p.slider = common::healthBar(p.hud, {320, 26}, {190, -34});
    // Hangs from the top left corner at -70, between the health bar at -34 and the enemies-left
    // line that addLevelFlow puts at -128; moving one means checking the others.
    auto* statusHolder = UiLook::element(p.hud, "status", {0.f, 1.f}, {700, 34}, {380, -70});
    auto* status = UiLook::label(statusHolder, "statusText", "", game::TextStyles::ContentStyleA,
                                 ui::TextAnchor::MiddleLeft);
    status->setFontSize(22);
    game::TextPlate::behind(status);
    // no practice-target count here: in a level the enemies left are the count that matters
    p.hud->addComponent<game::PlayerStatusLabel>()->label = status;

    // The button has no listener yet; addLevelFlow attaches the pause action once the level
    // controller exists.
    p.pauseButton = UiLook::button(p.hud, "OnPause", "II", {1.f, 1.f}, {64, 64}, {-52, -52});
    p.pause = common::pausePanel(p.hud, {game::Body::Robot, game::Body::Bike, game::Body::FlyingBike},
                                 {Action::ToBike, Action::ToRobot, Action::ToFlyingBike});
    // The manager is looked up at each call because buildManager creates it only after the HUD.
    // Until then, and in any state other than BIKE or FLYINGBIKE, the help shows the robot's
    // controls.
    p.pause.controlsHelp->activeBody = [] {
        auto* forms = game::PlayerStateManager::Instance();
        const auto state = forms ? forms->currentState() : game::PlayerState::TPS;
        return state == game::PlayerState::BIKE         ? game::Body::Bike
               : state == game::PlayerState::FLYINGBIKE ? game::Body::FlyingBike
                                                        : game::Body::Robot;
    };

    p.robotControls = common::controlSet(
                          p.hud, "RobotControls",
                          "WASD move · mouse look · LMB/F fire · RMB/Z aim · Space jump · Shift "
                          "sprint · Ctrl roll · Q/E melee · G power-up · B bike",
                          [] {
                              // A local copy of the shared robot buttons, so adding BIKE here does
                              // not alter the list for other users.
                              auto buttons = common::robotButtons();
                              buttons.push_back({Action::ToBike, "BIKE"});
                              return buttons;
                          }(),
                          true)
                          .root;
    // The motorbike is the middle step of the on-screen buttons: the robot's set offers BIKE, this
    // one offers ROBOT and FLY.
    p.bikeControls = common::controlSet(p.hud, "BikeControls",
                                        "W/S throttle and brake · A/D steer · Space handbrake · Shift boost "
                                        "· LMB/F fire · R robot · V fly",
                                        {{Action::Fire, "FIRE"},
                                         {Action::Brake, "DRIFT"},
                                         {Action::Boost, "BOOST"},
                                         {Action::ToRobot, "ROBOT"},
                                         {Action::ToFlyingBike, "FLY"}})
                         .root;
    // Only BIKE is offered as a form button here, although the key hint also names R for the
    // robot.
    p.flyControls =
        common::controlSet(
            p.hud, "FlyControls",
            "W/S thrust · A/D turn · Space climb · Ctrl sink · Shift boost · LMB/F fire · B bike · R robot",
            {{Action::Fire, "FIRE"},
             {Action::Ascend, "UP"},
             {Action::Descend, "DOWN"},
             {Action::Boost, "BOOST"},
             {Action::ToBike, "BIKE"}})
            .root;
    p.pause.panel->transform()->setAsLastSibling(); // drawn over the control sets
}

// A bike's health, shown on the HUD's bar, and its gun.
void bikeParts(const Play& p, GameObject* b, engine::Prefab shot, Transform* muzzle, float rate,
               float speed) {
    // Shared by motorbikes and flying bikes, so a change here affects six objects; only shot,
    // muzzle, rate and speed differ between the two kinds.
    b->addComponent<game::PlayerHealthBike>()->applyDamage = true;
    auto* s = b->addComponent<game::SetSliderValueBasedOnHealth>();
    s->isBike = true;
    s->healthSlider = p.slider;
    auto* launcher = b->addComponent<kits::weapons::WeaponLauncher>();
    // The only slot of this launcher. The values run shot, muzzle, rate, speed: 7 and 90 for the
    // motorbike's bullets, 3 and 70 for the rockets.
    launcher->slots.push_back({std::move(shot), muzzle, rate, speed});
    // The clip is fetched once and kept in the callback; the launched object is ignored because
    // the sound does not depend on it.
    launcher->onLaunch = [sound = common::clip("shot")](GameObject*) { common::playEffect(sound); };
}

// The forms: three robots, three motorbikes, three flying bikes, all hidden until chosen. Each form is a
// root object: the combat effects find the character's parts from the root of its limbs.
void buildForms(Play& p, float ceiling) {
    // The three loops follow one pattern: tag and place the root, build its model, add the parts,
    // switch it off, store it. Each root starts at the same spot, so leaving one active would put
    // two bodies inside each other.
    for (int i = 0; i < 3; ++i) {
        auto* r = GameObject::create("Robot " + std::to_string(i));
        r->setTag("Player");
        r->transform()->setPosition(p.spawn);
        r->transform()->setEulerAngles({0, p.heading, 0});
        const FormModel m = formModel(Form::Robot, i, r);
        common::RobotSetup setup;
        setup.healthBar = p.slider;
        // Only the visual root is passed on; the muzzle found by formModel is used by the bikes
        // alone.
        common::robotForm(r, m.model, setup);
        r->setActive(false);
        p.robots.push_back(r);
    }
    for (int i = 0; i < 3; ++i) {
        auto* b = GameObject::create("Motorbike " + std::to_string(i));
        b->setTag("Player");
        b->transform()->setPosition(p.spawn);
        b->transform()->setEulerAngles({0, p.heading, 0});
        const FormModel m = formModel(Form::Bike, i, b);
        // The order is front wheel, rear wheel, visual root; all three come from formModel's Bike
        // branch.
        kits::vehicles::addMotorbike(b, {m.frontWheel, m.rearWheel, m.model});
        bikeParts(p, b, bullet("bikeBullet", {1.f, 0.8f, 0.2f, 1}, 15, 1.5f), m.muzzle, 7.f, 90.f);
        b->addComponent<engine::AudioSource>()->setClip(common::clip("bikeEngine"));
        b->addComponent<game::EngineSound>();
        b->setActive(false);
        p.bikes.push_back(b);
    }
    for (int i = 0; i < 3; ++i) {
        auto* f = GameObject::create("FlyingBike " + std::to_string(i));
        f->setTag("Player");
        f->transform()->setPosition(p.spawn);
        f->transform()->setEulerAngles({0, p.heading, 0});
        const FormModel m = formModel(Form::FlyingBike, i, f);
        // The same ceiling for every flying bike, worked out by the caller from the city's upper
        // bound.
        kits::vehicles::addFlyingBike(f)->altitudeCeiling = ceiling;
        bikeParts(p, f, bullet("rocket", {0.4f, 0.9f, 1.f, 1}, 40, 4.f), m.muzzle, 3.f, 70.f);
        f->addComponent<game::FlyPlayerShooter>();
        f->addComponent<game::FlyingObject>();
        f->addComponent<engine::AudioSource>()->setClip(common::clip("jet"));
        auto* js = f->addComponent<game::EngineSound>();
        // The jet gets its own pitch range and top speed; the motorbikes keep the defaults of
        // EngineSound.
        js->idlePitch = 1.f;
        js->topPitch = 1.8f;
        js->topSpeed = 44.f;
        f->setActive(false);
        p.flyBikes.push_back(f);
    }
}

// The transformation manager, its control sets and the player's hands.
game::PlayerControlsInput* buildManager(const Play& p) {
    // the transformation effect shown at every change of form
    auto* burst = GameObject::create("TransformationEffect");
    // Starts switched off and is handed to the input object below, which owns the moment of a
    // change of form.
    burst->addComponent<game::TransfomationParticleHandler>();
    burst->setActive(false);

    auto* manager = GameObject::create("PlayerStateManager")->addComponent<game::PlayerStateManager>();
    // The lists are copied, so forms added to Play after this point would not reach the manager.
    manager->robots = p.robots;
    manager->bikes = p.bikes;
    manager->flyBikes = p.flyBikes;
    // Each pair joins a control set with its camera object. Mixing them up would show one form's
    // buttons with another form's view.
    manager->robotControlData = {p.robotControls, p.robotCam->gameObject()};
    manager->bikeData = {p.bikeControls, p.bikeCam->gameObject()};
    manager->flyControlData = {p.flyControls, p.flyCam->gameObject()};
    manager->bikecamera = p.follow;
    manager->view = p.flight;
    manager->map = p.minimap;
    auto* handler = GameObject::create("PlayerHandlerGamePlay")->addComponent<game::PlayerHandlerGamePlay>();
    // This handler receives only the first form of each kind, while the manager above has all
    // nine.
    handler->tpsPlayer = p.robots[0];
    handler->bike = p.bikes[0];
    handler->flyingBike = p.flyBikes[0];

    auto* input = GameObject::create("PlayerControls")->addComponent<game::PlayerControlsInput>();
    input->manager = manager;
    // The input object gets the same three view components whose camera objects the manager
    // switches, so both work on one set of cameras.
    input->robotCamera = p.orbit;
    input->bikeCamera = p.follow;
    input->flyCamera = p.flight;
    input->transformEffect = burst;
    // The sound plays on every call, but the particles need a current player. They appear one unit
    // above its root, since the root lies at ground level and the burst should surround the body.
    input->onTransform = [sound = common::clip("transform"), manager] {
        common::playEffect(sound);
        if (engine::Transform* at = manager->GetCurrentPlayer())
            engine::ParticlePresets::spawn("transformation", at->position() + glm::vec3(0, 1, 0));
    };
    // Returned because addLevelFlow still has to attach the pause key to it.
    return input;
}

} // namespace

void buildCampaignGamePlay() {
    // Kept for the whole function: the same settings that generate the city are passed again to
    // addStreetLife, so both work from one description.
    city::CitySettings cs;
    cs.props = 40;
    cs.campaignDistricts = true;
    auto* cityRoot = city::buildCity(cs);
    city::applyCityLighting();
    // A reference into the City component, not a copy; the later steps that use it depend on the
    // city root staying alive.
    const auto& layout = cityRoot->getComponent<city::City>()->layout();
    // the scene started on its own (not from the menu) plays the first level of the authored campaign
    if (!game::GameManager::Instance()) addCampaignRegistry(GameObject::create("GameManager"));
    // every level starts in its own district, facing it
    const LevelStart start = levelStart(layout, game::GameManager::Instance()->levelNo);
    Play p;
    // The start was worked out from the registry's level number, which is why the registry had to
    // exist first, even when this scene is run without the menu.
    p.spawn = start.position;
    p.heading = start.yaw;
    buildSoundManager();
    buildCameras(p);
    buildHud(p);
    // Flying bikes may climb 40 above the city's upper bound: a layout whose max.y is 60 gives a
    // ceiling of 100.
    buildForms(p, layout.max.y + 40.f);
    // All nine forms are passed, hidden ones included, because any of them can become the player's
    // body later.
    city::watchPlayerBodies(cityRoot, {p.robots, p.bikes, p.flyBikes});
    auto* input = buildManager(p);
    auto* cursor = GameObject::create("CursorLockHide")->addComponent<game::CursorLockHide>();
    // This assignment replaces the list, so it must come before addLevelFlow, which appends the
    // end panels and the briefing to it.
    cursor->panels = {p.pause.panel};
    practiceTargets(p.spawn, p.heading);
    // the level itself: soldiers, briefing, panels and the HUD pieces of the level; it answers the pause
    addLevelFlow({p.hud, cityRoot, p.pause.panel, p.pauseButton, p.pause.resume, input, cursor, p.minimap});
    // Placed from the city layout, separately from the soldiers that addLevelFlow sets up.
    addHeavyOpponents(layout);
    city::addStreetLife(layout, cs);
    // the missions' beacons stand where they always do, whichever level is played; their chases borrow
    // cars of the street life
    addCityMissions(layout, p.hud, levelStart(layout, -1).position);
    // Goes on the same pause panel that addLevelFlow has already given its restart and menu
    // buttons.
    addMissionsDoneLabel(p.pause.panel);
}

} // namespace content::campaign
