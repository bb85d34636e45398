#pragma once
#include <string>

namespace app {

/// Scenes that stage the garage's transformation for the full-screen clips: "TransformClipCar" (the
/// robot becomes the car) and "TransformClipRobot" (the car becomes the robot), 2 s long on a garage
/// floor under an orbiting camera. `tools/make_transform_clips.sh` films them a picture at a time
/// through the automation driver's screenshots and encodes the clips.
void registerTransformClipScenes();

/// Name of the scene in which the robot becomes the car.
inline constexpr const char* kTransformClipCar = "TransformClipCar";
/// Name of the scene in which the car becomes the robot.
inline constexpr const char* kTransformClipRobot = "TransformClipRobot";

} // namespace app
