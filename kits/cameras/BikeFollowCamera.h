#pragma once
#include "kits/cameras/FollowCamera.h"

namespace kits::cameras {

/// The motorbike's follow camera: low and close behind the bike, swinging round quickly, the rider low
/// in the view and the road ahead above.
class BikeFollowCamera : public FollowCamera {
public:
    BikeFollowCamera() {
        distance = 5.6f;
        height = 1.7f;
        lookHeight = 1.1f;
        aimHeight = 2.1f;
        lookAhead = 10.f;
        followSharpness = 6.f;
    }
};

} // namespace kits::cameras
