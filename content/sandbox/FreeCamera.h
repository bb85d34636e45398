#pragma once
#include "engine/core/Component.h"

namespace content::sandbox {

/// Flies through the scene: W/A/S/D or the arrows move, Q/E go down and up, the right mouse button (or
/// J/L/I/K) looks around, Shift goes fast.
class FreeCamera : public engine::Behaviour {
public:
    /// Metres per second.
    float speed = 12.f;
    /// Degrees per pixel of mouse movement.
    float lookSensitivity = 0.2f;

protected:
    void start() override;
    void update() override;

private:
    float yaw_ = 0, pitch_ = 0;
    bool dragging_ = false;
    float lastX_ = 0, lastY_ = 0;
};

} // namespace content::sandbox
