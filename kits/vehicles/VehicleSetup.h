#pragma once
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace kits::vehicles {

class FlyingVehicle;
class RaycastVehicle;

/// Where the parts of a motorbike model are, for `addMotorbike`.
struct MotorbikeParts {
    engine::Transform* frontWheel = nullptr; ///< spun and steered (optional)
    engine::Transform* rearWheel = nullptr;  ///< spun (optional)
    engine::Transform* leanBody = nullptr;   ///< leaned into turns (optional)
};

/// Makes `root` a motorbike: a frame collider clear of the ground, a 220 kg body, two raycast wheels
/// 1.5 m apart with the balance assist on. The origin is on the ground under the bike's centre.
RaycastVehicle* addMotorbike(engine::GameObject* root, const MotorbikeParts& parts = {});

/// Makes `root` a four-wheeled car 1.7 m wide and 4.2 m long (garage cars and traffic).
RaycastVehicle* addCar(engine::GameObject* root);

/// Makes `root` a flying bike: a hull collider, a 250 kg body without gravity and the flight controller.
FlyingVehicle* addFlyingBike(engine::GameObject* root);

} // namespace kits::vehicles
