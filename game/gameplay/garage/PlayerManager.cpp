/*
 * Holds which of the player's two forms is active and carries out the change between them. awake()
 * picks the car and sets the opening form; after that the transform methods choose options for
 * becomeCar() or becomeRobot(), where the steps themselves are. Those two keep `playerState`,
 * `currentPlayer`, the control sets and the minimap marker in step, and other code, such as
 * GuardPosts, reads `currentPlayer` to find the player. Forms, cameras and marker may be unset:
 * the helpers here skip null ones.
 */
#include "game/gameplay/garage/PlayerManager.h"
#include "game/data/ProgressPrefs.h"

#include <cmath>
#include <string>

#include "engine/core/ClassWide.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/data/GlobalGameManager.h"
#include "game/gameplay/PlayerStateManager.h"
#include "game/gameplay/garage/GaragePlayFlow.h"
#include "game/gameplay/garage/PlayerCarHealth.h"
#include "game/gameplay/garage/TransformationVideo.h"
#include "game/services/ZunAnalyticsManager.h"
#include "kits/cameras/FollowCamera.h"
#include "kits/minimap/MinimapView.h"
#include "kits/shooter/ThirdPersonController.h"
#include "kits/touch/TouchControls.h"

namespace game {

namespace {

void show(engine::GameObject* o, bool on) {
    if (o) o->setActive(on);
}

kits::shooter::ThirdPersonController* character(engine::GameObject* o) {
    return o ? o->getComponent<kits::shooter::ThirdPersonController>() : nullptr;
}

PlayerCarHealth* carHealth(engine::GameObject* o) {
    return o ? o->getComponent<PlayerCarHealth>() : nullptr;
}

float now() {
    return static_cast<float>(engine::Time::realtimeSinceStartup());
}

// "vehicle_3" or "3" -> 3; none or not a number -> -1
int indexOf(const std::optional<std::string>& key) {
    if (!key || key->empty()) return -1;
    try {
        return std::stoi(*key);
    } catch (...) {
        return -1;
    }
}

// shortest angular distance in degrees
float angularDistance(float a, float b) {
    // 350 and 10 differ by 340, which is past the half turn, so the result is 20.
    float d = std::fmod(std::abs(a - b), 360.f);
    return d > 180.f ? 360.f - d : d;
}

} // namespace

PlayerManager* PlayerManager::Instance() {
    auto& c = engine::classWideInstance<PlayerManager>();
    if (!c) c = engine::findObjectOfType<PlayerManager>();
    return c.get();
}

void PlayerManager::showAll(const std::vector<engine::Ref<engine::GameObject>>& list, bool on) {
    for (const auto& o : list)
        show(o.get(), on);
}

void PlayerManager::awake() {
    engine::classWideInstance<PlayerManager>() = this;
    // the equipped car and robot of the garage's state
    if (auto* ggm = GlobalGameManager::Instance(); ggm && ggm->gameStateController) {
        // A key that gives no number yields -1 and leaves the number already set on the component
        // in place.
        if (int c = indexOf(ggm->gameStateController->getEquippedCarKey(true)); c >= 0) selectedCar = c;
        if (int r = indexOf(ggm->gameStateController->getEquippedRobotKey(true)); r >= 0) selectedRobot = r;
    }
    if (selectedRobot >= 0 && selectedRobot < static_cast<int>(allRobots.size()))
        show(allRobots[static_cast<std::size_t>(selectedRobot)].get(), true);
    // Has to come before the branch below, which points the camera, `currentPlayer` and the marker
    // at the `car` chosen here.
    setAccurateCar();
    if (ProgressPrefs::isTutorialDone()) {
        showAll(carstuff, true);
        if (carCamera)
            if (auto* cam = carCamera->getComponent<kits::cameras::FollowCamera>(); cam && car)
                cam->target = car->transform();
        playerState = Player::car;
        if (car) {
            car->setActive(true); // play starts in it
            currentPlayer = car->transform();
        }
        markerTo(car.get());
    } else {
        if (auto* r = character(robot.get())) r->currentHealth = 200.f;
        show(robot.get(), true);
        if (robot) currentPlayer = robot->transform();
        showAll(robotStuff, true);
        playerState = Player::robot;
        markerTo(robot.get());
    }
    ResetMiniMapPlayer();
}

void PlayerManager::onEnable() {
    // time runs: the scene's flow says so when there is one (it keeps a pause or a wreck stopped)
    if (auto* flow = GaragePlayFlow::Instance())
        flow->refreshTime();
    else
        engine::Time::setTimeScale(1.f);
    oo = engine::GameObject::find("MessagingCanvas");
}

void PlayerManager::start() {
    // The first reported span counts from here, not from the launch of the program.
    lastTransformationTimeStamp = now();
}

void PlayerManager::setAccurateCar() {
    for (std::size_t i = 0; i < PoliceCars.size(); ++i) {
        engine::GameObject* c = PoliceCars[i].get();
        // The loop visits every slot so that the cars not chosen are hidden. The chosen one is
        // placed and given the camera but not shown; that is left to the callers. A `selectedCar`
        // outside the list hides all the cars and leaves `car` as it was.
        if (static_cast<int>(i) != selectedCar) {
            show(c, false);
            continue;
        }
        car = c;
        if (!c) continue;
        // An upright form at height 5 puts the car at height 7. The car is not moved when it is
        // itself the current form or when no form is set yet.
        if (engine::Transform* p = currentPlayer.get(); p && p != c->transform())
            c->transform()->setPositionAndRotation(p->position() + p->up() * 2.f, p->rotation());
        if (carCamera)
            if (auto* cam = carCamera->getComponent<kits::cameras::FollowCamera>())
                cam->target = c->transform();
    }
}

void PlayerManager::refreshCharacters() {
    // Runs first because it places the car by the old `currentPlayer`, which is replaced further
    // down.
    setAccurateCar();
    showAll(carstuff, true);
    if (playerState == Player::car) show(car.get(), true);
    if (carCamera && car)
        if (auto* cam = carCamera->getComponent<kits::cameras::FollowCamera>())
            cam->target = car->transform();
    playerState = Player::car;
    if (car) currentPlayer = car->transform();
    markerTo(car.get());
    ResetMiniMapPlayer();
}

void PlayerManager::markerTo(engine::GameObject* form) {
    if (!minimapPlayer || !form) return;
    minimapPlayer->transform()->setParent(form->transform(), false);
    if (map) map->setTargetObject(minimapPlayer.get());
}

void PlayerManager::detachMarker() {
    if (minimapPlayer) minimapPlayer->transform()->setParent(nullptr, true);
}

void PlayerManager::ResetMiniMapPlayer() {
    if (!minimapPlayer) return;
    minimapPlayer->transform()->setLocalPosition(glm::vec3(0.f));
    minimapPlayer->transform()->setLocalRotation(glm::quat(1, 0, 0, 0));
}

void PlayerManager::copyCameraPlace() {
    if (carCamera && robotCamera) carCamera->transform()->setPosition(robotCamera->transform()->position());
}

void PlayerManager::SetPositionRotation(engine::GameObject* to, engine::GameObject* of) {
    PlayerStateManager::SetPositionRotation(to, of);
}

void PlayerManager::TransforPlayer() {
    // Cleared so that a stick held for the old form does not go on steering the new one.
    kits::touch::TouchControls::ResetAxis("Horizontal");
    kits::touch::TouchControls::ResetAxis("Vertical");
    auto* analytics = ZunAnalyticsManager::Instance();
    if (playerState == Player::car) {
        // The span is worked out before the stamp moves: with the stamp at 12 and the clock at 30
        // it reports 18 seconds, while the other order would give about 0.
        if (analytics) analytics->reportTimeAsPlane(now() - lastTransformationTimeStamp);
        lastTransformationTimeStamp = now();
        TransformToRobot();
    } else {
        TransformToCar();
        show(carCamera.get(), true);
        if (analytics) analytics->reportTimeAsRobot(now() - lastTransformationTimeStamp);
        lastTransformationTimeStamp = now();
    }
}

void PlayerManager::TransformPlayerwithoutVideo() {
    if (playerState == Player::car)
        TransformToRobotWoVideo();
    else
        TransformToCarWoVideo();
}

void PlayerManager::becomeCar(const char* video, bool place, bool hideRobot, bool takeRobotHealth) {
    if (video) playerState = Player::car;
    if (place) SetPositionRotation(car.get(), robot.get());
    if (hideRobot) show(robot.get(), false);
    // The robot's set goes off before the car's set comes on below, so an object listed in both
    // ends up shown.
    showAll(robotStuff, false);
    show(car.get(), true);
    if (video) playTransformationVideo(video);
    // The cast drops the fraction: 87.6 on the robot becomes 87 on the car. If either component is
    // missing, the car keeps its own value.
    if (takeRobotHealth)
        if (auto* h = carHealth(car.get()))
            if (auto* r = character(robot.get()))
                h->health.currentHealth = static_cast<std::int32_t>(r->currentHealth);
    copyCameraPlace();
    if (car) currentPlayer = car->transform();
    markerTo(car.get());
    ResetMiniMapPlayer();
    showAll(carstuff, true);
    playerState = Player::car;
}

void PlayerManager::becomeRobot(const char* video) {
    if (video) {
        playerState = Player::robot;
        show(robotCamera.get(), true);
    }
    SetPositionRotation(robot.get(), car.get());
    show(car.get(), false);
    // Taken off the car before it is given to the robot, so with no robot set the marker ends up
    // without a parent instead of under the hidden car.
    detachMarker();
    showAll(carstuff, false);
    show(robot.get(), true);
    markerTo(robot.get());
    ResetMiniMapPlayer();
    if (video) playTransformationVideo(video);
    if (robot) currentPlayer = robot->transform();
    showAll(robotStuff, true);
    playerState = Player::robot;
    // Done with or without the clip. TransformToCar() hands nothing back, so a car at 40 gives the
    // robot 40, and if the robot then drops to 10, returning that way resumes at 40.
    if (auto* r = character(robot.get()))
        if (auto* h = carHealth(car.get())) r->currentHealth = static_cast<float>(h->health.currentHealth);
}

void PlayerManager::TransformToCar() {
    becomeCar("Car.mp4", true, true, false); // the car keeps its own health
}

void PlayerManager::TransformToRobot() {
    becomeRobot("Robot.mp4");
}

void PlayerManager::TransformToCarWoVideo() {
    becomeCar(nullptr, true, true, true);
}

void PlayerManager::TransformToRobotWoVideo() {
    becomeRobot(nullptr);
}

void PlayerManager::TransformToCarDravo() {
    becomeCar(nullptr, false, false, true); // where it stands, the robot left shown
}

void PlayerManager::switchCamera(bool switchToIngame) {
    if (switchToIngame) {
        if (ingameUICamera) show(ingameUICamera->gameObject(), true);
        show(carCamera.get(), false);
        show(robotCamera.get(), false);
        return;
    }
    if (ingameUICamera) show(ingameUICamera->gameObject(), false);
    if (playerState == Player::car) {
        show(carCamera.get(), true);
        showAll(carstuff, true);
    } else {
        show(robotCamera.get(), true);
        showAll(robotStuff, true);
    }
}

// Bounds on both sides of 0 are tried against the angle less a full turn, positive bounds against
// the angle plus one. With -30 to 30, 350 becomes -10 and is kept; 200 becomes -160, still
// outside, and ends at -30, which is 130 degrees away against 170 for 30.
float PlayerManager::ClampAngle(float angle, float min, float max) {
    const auto outside = [&](float a) { return a < min || a > max; };
    const auto nearer = [&](float a) {
        return angularDistance(a, min) < angularDistance(a, max) ? min : max;
    };
    if (min < 0 && max > 0 && outside(angle)) {
        angle -= 360.f;
        if (outside(angle)) return nearer(angle);
    } else if (min > 0 && outside(angle)) {
        angle += 360.f;
        if (outside(angle)) return nearer(angle);
    }
    // Reached with an angle already in range, or with bounds that neither case covers, such as -90
    // to 0, which get a plain clamp.
    return std::clamp(angle, min, max);
}

} // namespace game
