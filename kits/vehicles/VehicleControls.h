#pragma once

namespace kits::vehicles {

/// What a vehicle is asked to do this frame, whoever asks: the player's input, an AI driver or a script.
/// The vehicle reads it; it never reads devices itself.
struct VehicleControls {
    float steer = 0;    ///< -1 full left .. 1 full right
    float throttle = 0; ///< -1 full reverse .. 1 full forward (a negative value brakes while rolling forward)
    float brake = 0;    ///< 0..1 footbrake
    bool handbrake = false; ///< locks the rear (slides it)
    bool boost = false;     ///< extra thrust while held
    float lift = 0;         ///< flight: -1 sink .. 1 climb
    float pitch = 0;        ///< flight: -1 nose up .. 1 nose down
    float yaw = 0;          ///< flight: -1 turn left .. 1 turn right (added to `steer`)
};

} // namespace kits::vehicles
