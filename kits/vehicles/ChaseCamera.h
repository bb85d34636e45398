#pragma once
#include "kits/cameras/FollowCamera.h"

namespace kits::vehicles {

/// The car camera: a follow camera set for cars (farther back and higher than the motorbike's).
class ChaseCamera : public cameras::FollowCamera {
public:
    ChaseCamera() {
        distance = 7.5f;
        height = 2.6f;
        lookHeight = 1.f;
        aimHeight = 1.9f;
        lookAhead = 10.f;
    }
};

} // namespace kits::vehicles
