#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace kits::cameras {
class BikeFollowCamera;
class FlightCameraView;
} // namespace kits::cameras
namespace kits::minimap {
class MinimapView;
}

namespace game {

/// The player's three forms.
enum class PlayerState : std::int32_t {
    TPS = 0,        ///< robot on foot
    BIKE = 1,       ///< motorbike
    FLYINGBIKE = 2, ///< flying bike
};

/// Switches the player between the robot, the motorbike and the flying bike: exactly one form is shown; a
/// change puts the new form where the old one was, facing its heading, swaps the control sets, hands the
/// health over and points the minimap (and the flight camera) at the new form.
class PlayerStateManager : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> robotControlData; ///< the robot's controls and HUD pieces
    std::vector<engine::Ref<engine::GameObject>> flyControlData;   ///< the flying bike's controls
    std::vector<engine::Ref<engine::GameObject>> bikeData;         ///< the motorbike's controls
    std::vector<engine::Ref<engine::GameObject>> robots;           ///< robot forms by robot number
    std::vector<engine::Ref<engine::GameObject>> flyBikes;         ///< flying bikes by bike number
    std::vector<engine::Ref<engine::GameObject>> bikes;            ///< motorbikes by bike number
    engine::Ref<engine::GameObject> robot;                         ///< the robot in use (chosen at creation)
    engine::Ref<engine::GameObject> bike;                          ///< the motorbike in use
    engine::Ref<engine::GameObject> flyBike;                       ///< the flying bike in use
    std::int32_t currentRobot = 0;                                 ///< index of the robot in use
    std::int32_t currentBike = 0;                                  ///< index of the bike in use
    engine::Ref<kits::cameras::BikeFollowCamera> bikecamera;       ///< the motorbike's follow camera
    engine::Ref<kits::cameras::FlightCameraView> view;             ///< the flying bike's camera view
    engine::Ref<engine::GameObject> currentPlayer;                 ///< the form shown
    engine::Ref<kits::minimap::MinimapView> map;                   ///< the minimap

    /// The live manager, or the first one in the loaded scenes.
    static PlayerStateManager* Instance();

    /// To the motorbike: from the flying bike when `fly` is true, else from the robot.
    void TransFormToBike(bool fly);
    /// From the motorbike to the flying bike.
    void TransformToFlyBike();
    /// From the motorbike to the robot.
    void TransformToPlayer();
    /// The transform of the form shown (null before the first frame).
    engine::Transform* GetCurrentPlayer() const;
    /// Revive: every form back to 150 health (maxima unchanged).
    void UpdateHealth();
    /// Shows or hides every object of `objects`, in order.
    static void SetActiveControls(const std::vector<engine::Ref<engine::GameObject>>& objects, bool val);
    /// Puts `target` where `reference` is, facing its heading and keeping its own pitch and roll.
    static void SetPositionRotation(engine::GameObject* target, engine::GameObject* reference);
    /// Points the minimap at the form shown.
    void OnChangePlayer();
    /// The form shown, as a `PlayerState` (the robot before the first frame).
    PlayerState currentState() const;

protected:
    void awake() override;
    void start() override;
};

} // namespace game
