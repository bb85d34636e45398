#pragma once
#include "kits/cameras/FollowCamera.h"

namespace engine {
class GameObject;
}

namespace kits::cameras {

/// The flying bike's camera view: farther back and higher, with a gentle swing so banks read well.
class FlightCameraView : public FollowCamera {
public:
    FlightCameraView() {
        distance = 8.5f;
        height = 2.6f;
        lookHeight = 1.f;
        aimHeight = 3.6f;
        lookAhead = 14.f;
        followSharpness = 3.5f;
        speedFieldOfView = 16.f;
    }
    /// Follows `object` (none: stops following).
    void setTargetObject(engine::GameObject* object);
};

} // namespace kits::cameras
