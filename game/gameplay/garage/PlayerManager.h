#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Camera;
}
namespace kits::minimap {
class MinimapView;
}

namespace game {

/// The garage player's car and robot: picks the equipped car and robot, starts in the car once the
/// tutorial is done (else as the robot with 200 health), and switches between the two forms — the new
/// form takes the old one's place and heading, the control sets and cameras swap, the minimap marker
/// moves over, health is handed on and, in the main variant, the transformation clip plays full screen.
class PlayerManager : public engine::Behaviour {
public:
    /// The two forms.
    enum class Player : std::int32_t {
        robot = 0, ///< the walking robot
        car = 1,   ///< the car
    };

    engine::Ref<engine::GameObject> car;                     ///< the car form in use (from `PoliceCars`)
    engine::Ref<engine::GameObject> robot;                   ///< the robot form
    std::vector<engine::Ref<engine::GameObject>> PoliceCars; ///< every car form, by car number
    std::vector<engine::Ref<engine::GameObject>> allRobots;  ///< the robot's models, by robot number
    std::vector<engine::Ref<engine::GameObject>> carstuff;   ///< the car's controls and HUD pieces
    std::vector<engine::Ref<engine::GameObject>> robotStuff; ///< the robot's controls and HUD pieces
    engine::Ref<engine::GameObject> minimapPlayer;           ///< the marker, a child of the active form
    Player playerState = Player::robot;                      ///< the active form
    engine::Ref<engine::Transform> currentPlayer;            ///< transform of the active form
    engine::Ref<engine::GameObject> carCamera;               ///< the car's chase camera
    engine::Ref<engine::GameObject> robotCamera;             ///< the robot's camera
    engine::Ref<engine::Camera> ingameUICamera;              ///< the camera of in-game menus
    engine::Ref<engine::GameObject> oo;                      ///< "MessagingCanvas", found when enabled
    float lastTransformationTimeStamp = 0;                   ///< real seconds at the last change
    std::int32_t selectedCar = 0;   ///< car number in use (the equipped car when the game state is loaded)
    std::int32_t selectedRobot = 0; ///< robot number in use (the equipped robot when loaded)
    engine::Ref<kits::minimap::MinimapView> map; ///< the corner map, pointed at the marker

    /// The live manager, or the first one in the loaded scenes.
    static PlayerManager* Instance();

    /// The transform button: to the other form, with the clip, reporting the time spent in the old form.
    void TransforPlayer();
    /// To the other form without the clip (no axis reset, no report).
    void TransformPlayerwithoutVideo();
    /// Robot to car with the clip ("Car.mp4"); the car keeps its own health.
    void TransformToCar();
    /// Car to robot with the clip ("Robot.mp4"); the robot takes the car's health.
    void TransformToRobot();
    /// Robot to car without the clip; the car takes the robot's health.
    void TransformToCarWoVideo();
    /// Car to robot without the clip; the robot takes the car's health.
    void TransformToRobotWoVideo();
    /// Makes the car the active form where it stands, leaving the robot shown.
    void TransformToCarDravo();
    /// Picks the car again after the choice changed and makes it the active form.
    void refreshCharacters();
    /// Picks the car of `selectedCar`, places it above the active form and hides every other car.
    void setAccurateCar();
    /// True: the in-game menu camera; false: back to the active form's camera and controls.
    void switchCamera(bool switchToIngame);
    /// Puts `to` where `of` is, facing its heading and keeping its own pitch and roll.
    static void SetPositionRotation(engine::GameObject* to, engine::GameObject* of);
    /// The marker's local place and turn back to none.
    void ResetMiniMapPlayer();
    /// The active form's transform.
    engine::Transform* TransformationDone() const { return currentPlayer.get(); }
    /// Clamps an angle in degrees to [min, max], taking the turn round 360 into account.
    static float ClampAngle(float angle, float min, float max);
    /// Whether the car is the active form.
    bool carActive() const { return playerState == Player::car; }

    void setAccurateRobot() {}                       ///< does nothing
    void shopAd() {}                                 ///< does nothing
    void refreshWindowTitle() {}                     ///< does nothing
    void setCameraForAllCanvases(engine::Camera*) {} ///< does nothing
    void showUnlockManager() {}                      ///< does nothing
    void SetPositionRotation() {}                    ///< does nothing

protected:
    void awake() override;
    void onEnable() override;
    void start() override;

private:
    void markerTo(engine::GameObject* form);
    void detachMarker();
    void copyCameraPlace();
    /// The steps of every change into the car: with `video` the clip plays (and the form counts as the car
    /// from the first step); `place` puts the car where the robot is; `hideRobot` hides the robot;
    /// `takeRobotHealth` hands the robot's health to the car.
    void becomeCar(const char* video, bool place, bool hideRobot, bool takeRobotHealth);
    /// The steps of every change into the robot, which takes the car's health; with `video` the clip plays
    /// and the robot's camera comes up first.
    void becomeRobot(const char* video);
    static void showAll(const std::vector<engine::Ref<engine::GameObject>>& list, bool on);
};

} // namespace game
