/*
 * Switches the followed transform and, if the camera is active, snaps at once instead of gliding
 * across; a null object clears the target.
 */
#include "kits/cameras/FlightCameraView.h"

#include "engine/core/GameObject.h"

namespace kits::cameras {

void FlightCameraView::setTargetObject(engine::GameObject* object) {
    target = object ? object->transform() : nullptr;
    if (object && isActiveAndEnabled()) snap();
}

} // namespace kits::cameras
