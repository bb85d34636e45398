#pragma once
#include "kits/cameras/FollowCamera.h"

namespace kits::cameras {

/// The motorbike's follow camera: low and close behind the bike, swinging round quickly.
class BikeFollowCamera : public FollowCamera {
public:
    BikeFollowCamera() {
        distance = 5.2f;
        height = 1.4f;
        lookHeight = 1.1f;
        lookAhead = 4.f;
        followSharpness = 6.f;
    }
};

} // namespace kits::cameras
