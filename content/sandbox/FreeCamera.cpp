/*
 * Steers a flying camera from keys and mouse. Heading and tilt live in the component, not in the
 * transform: start() reads them once, then update() changes them and writes the rotation back, so
 * a rotation set from elsewhere after start() is overwritten on the next frame. Movement comes
 * after that write and follows the new view direction.
 */
#include "content/sandbox/FreeCamera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace content::sandbox {

void FreeCamera::start() {
    const glm::vec3 e = transform()->eulerAngles();
    yaw_ = e.y;
    // Brings a tilt above 180 down to a signed angle: 350 becomes -10, which the clamp in update()
    // would otherwise throw to 89.
    pitch_ = e.x > 180 ? e.x - 360 : e.x;
}

void FreeCamera::update() {
    using engine::Input;
    using engine::KeyCode;
    const float dt = engine::Time::unscaledDeltaTime();
    float look = 90.f * dt;
    if (Input::getKey(KeyCode::J)) yaw_ -= look;
    if (Input::getKey(KeyCode::L)) yaw_ += look;
    if (Input::getKey(KeyCode::I)) pitch_ -= look;
    if (Input::getKey(KeyCode::K)) pitch_ += look;
    const glm::vec2 mouse = Input::mousePosition();
    if (Input::getMouseButton(1)) {
        if (dragging_) {
            yaw_ += (mouse.x - lastX_) * lookSensitivity;
            pitch_ -= (mouse.y - lastY_) * lookSensitivity; // screen y grows upwards
        }
        dragging_ = true;
    } else {
        dragging_ = false;
    }
    lastX_ = mouse.x;
    lastY_ = mouse.y;
    // Stopping short of 90 keeps forward off the vertical, so forward and a Q or E move cannot
    // cancel out and leave normalize() a zero vector.
    pitch_ = std::clamp(pitch_, -89.f, 89.f);
    transform()->setEulerAngles({pitch_, yaw_, 0});
    glm::vec3 move(0.f);
    if (Input::getKey(KeyCode::W) || Input::getKey(KeyCode::UpArrow)) move.z += 1;
    if (Input::getKey(KeyCode::S) || Input::getKey(KeyCode::DownArrow)) move.z -= 1;
    if (Input::getKey(KeyCode::D) || Input::getKey(KeyCode::RightArrow)) move.x += 1;
    if (Input::getKey(KeyCode::A) || Input::getKey(KeyCode::LeftArrow)) move.x -= 1;
    if (Input::getKey(KeyCode::E)) move.y += 1;
    if (Input::getKey(KeyCode::Q)) move.y -= 1;
    if (glm::length(move) > 0) {
        const float fast =
            Input::getKey(KeyCode::LeftShift) || Input::getKey(KeyCode::RightShift) ? 4.f : 1.f;
        const glm::vec3 world =
            transform()->right() * move.x + glm::vec3(0, move.y, 0) + transform()->forward() * move.z;
        transform()->translate(glm::normalize(world) * speed * fast * dt, engine::Space::World);
    }
}

} // namespace content::sandbox
