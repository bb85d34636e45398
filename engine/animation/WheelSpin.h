#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class GameObject;
class Transform;

/// Spins wheel transforms about their own X axis with the speed their object moves along its forward axis
/// (from its `Rigidbody` when it has one), so a car's wheels roll as it drives.
class WheelSpin : public Behaviour {
public:
    /// Adds a wheel of `radius` metres.
    void addWheel(Transform* wheel, float radius);
    /// Turns the steering wheels (those added with `steers`) about the car's up axis, in degrees.
    void setSteerAngle(float degrees) { steer_ = degrees; }
    /// Adds a wheel that also steers.
    void addSteeringWheel(Transform* wheel, float radius);
    /// Spins the wheels of a model by their node names: "wheelFL"/"wheelFR" (steering) and
    /// "wheelRL"/"wheelRR" of a car, or "wheelFront" (steering) and "wheelRear" of a bike, each by the
    /// radius `radiusOf` gives for its node. Adds the component to `root`; null, with an error line, when
    /// the model has neither set of wheels.
    static WheelSpin* attach(GameObject* root, const std::function<float(Transform*)>& radiusOf);
    /// Signed forward speed measured last frame, metres per second.
    float speed() const { return speed_; }
    /// Spin angle of a wheel in degrees.
    float wheelAngle(int index) const;

protected:
    void lateUpdate() override;

private:
    struct Wheel {
        Ref<Transform> transform;
        glm::quat rest;
        float radius;
        bool steers;
        float angle = 0;
    };
    std::vector<Wheel> wheels_;
    glm::vec3 last_{0.f};
    bool hasLast_ = false;
    float speed_ = 0;
    float steer_ = 0;
};

} // namespace engine
