/*
 * Stages two short scenes in which a car and a robot model change into each other, one scene for
 * each direction. registerTransformClipScenes ties each scene name to buildClip, which sets up
 * light, fog, floor, both models and the camera, then hands three transforms to a
 * TransformSequence. From there one clock drives everything: place works out every pose directly
 * from the elapsed time instead of adding to the previous pose, so the frame rate does not bend
 * the motion. The burst and the switching of the forms on and off are the one-way events.
 */
#include "app/TransformClipScene.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticlePresets.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"

namespace app {

using engine::GameObject;

namespace {

constexpr const char* kCarModel = "car_police";
constexpr const char* kRobotModel = "garage_robot_0";

// Plays the change of form on scaled time: the first form turns on the spot, shrinks into a burst of
// light while the second grows out of it with a small overshoot, then the second turns on.
class TransformSequence : public engine::Behaviour {
public:
    TransformSequence(engine::Transform* from, engine::Transform* to, engine::Transform* camera,
                      glm::vec3 look)
        : from_(from), to_(to), camera_(camera), look_(look) {}

protected:
    // Hides the second form and applies the pose for time zero, so the sequence begins from a
    // defined state before the first update adds any time.
    void start() override {
        to_->setLocalScale(glm::vec3(0));
        to_->gameObject()->setActive(false);
        place(0);
    }
    void update() override {
        t_ += engine::Time::deltaTime();
        place(t_);
    }

private:
    // On the timeline the first form shrinks from 0.55 to 0.85 s and the second grows from 0.75 to
    // 1.2 s, so both are visible for about 0.1 s.
    static constexpr float kBurst = 0.55f;  // seconds before the burst
    static constexpr float kShrink = 0.3f;  // the first form's shrinking
    static constexpr float kGrowAt = 0.75f; // the second form starts growing
    static constexpr float kGrow = 0.45f;

    void place(float t) {
        // Both forms share this base turn, which starts at 150 degrees and gains 40 a second, so
        // the second form carries on with the heading of the first.
        const glm::quat turn = glm::angleAxis(glm::radians(150.f + 40.f * t), glm::vec3(0, 1, 0));
        if (from_) {
            // s falls from 1 to 0 during the shrink; at t = 0.7 it is 1 - 0.15 / 0.3 = 0.5. The
            // clamp holds it at the ends before and after.
            const float s = std::clamp(1.f - (t - kBurst) / kShrink, 0.f, 1.f);
            // The extra spin grows with the square of the progress: 90 degrees at s = 0.5 and a
            // full 360 at s = 0, so it sets in without a jerk.
            from_->setLocalRotation(
                turn * glm::angleAxis(glm::radians(360.f * (1 - s) * (1 - s)), glm::vec3(0, 1, 0)));
            // Smoothstep of s, which makes the size change gently at both ends of the shrink.
            from_->setLocalScale(glm::vec3(s * s * (3 - 2 * s)));
            from_->setLocalPosition({0, 0.6f * (1 - s), 0});
            if (s <= 0 && from_->gameObject()->activeSelf()) from_->gameObject()->setActive(false);
        }
        // t stays past kBurst from here on, so the flag is what keeps the particles from being
        // spawned again every frame.
        if (!burst_ && t >= kBurst) {
            burst_ = true;
            engine::ParticlePresets::spawn("transformation", glm::vec3(0, 0.6f, 0));
            engine::ParticlePresets::spawn("transformation", glm::vec3(0, 1.4f, 0));
        }
        if (to_ && t >= kGrowAt) {
            if (!to_->gameObject()->activeSelf()) to_->gameObject()->setActive(true);
            const float g = std::clamp((t - kGrowAt) / kGrow, 0.f, 1.f);
            // ease out with a little overshoot
            const float c = 1.70158f;
            // Gives 0 at g = 0 and 1 at g = 1, passing about 1.09 at g = 0.5. The max below keeps
            // a rounding error near g = 0 from producing a negative, mirrored scale.
            const float e = 1 + (c + 1) * std::pow(g - 1, 3.f) + c * std::pow(g - 1, 2.f);
            to_->setLocalScale(glm::vec3(std::max(0.f, e)));
            // The extra turn unwinds from -300 degrees to 0, passing -75 at g = 0.5, and so slows
            // into the shared turn.
            to_->setLocalRotation(
                turn * glm::angleAxis(glm::radians(-300.f * (1 - g) * (1 - g)), glm::vec3(0, 1, 0)));
            to_->setLocalPosition({0, 0.5f * (1 - g), 0});
        }
        if (camera_) {
            // a slow orbit and a small push in
            const float a = glm::radians(-25.f + 18.f * t);
            // Over two seconds the angle goes from -25 to 11 degrees, the radius from 5.6 to 4.7
            // and the height above the look point from 1.5 to 1.1.
            const float r = 5.6f - 0.45f * t;
            const glm::vec3 eye = look_ + glm::vec3(std::sin(a) * r, 1.5f - 0.2f * t, -std::cos(a) * r);
            camera_->setPosition(eye);
            camera_->setRotation(engine::lookRotation(glm::normalize(look_ - eye)));
        }
    }

    engine::Ref<engine::Transform> from_, to_, camera_;
    glm::vec3 look_;
    float t_ = 0;
    bool burst_ = false;
};

void buildClip(bool toCar) {
    auto& rs = engine::RenderSettings::current();
    rs.ambientLight = {0.42f, 0.44f, 0.52f};
    rs.sky = true;
    rs.fog = true;
    rs.fogColor = {0.16f, 0.18f, 0.24f};
    // The camera stays within 6 units of the look point, so fog that starts at 14 leaves the forms
    // clear.
    rs.fogStart = 14;
    rs.fogEnd = 40;
    rs.shadowDistance = 25;

    auto* sun = GameObject::create("Sun");
    sun->transform()->setEulerAngles({48, 35, 0});
    auto* light = sun->addComponent<engine::Light>();
    light->setIntensity(1.15f);
    light->setShadows(true);

    // a garage floor with painted bay lines
    auto* floor = GameObject::create("Floor");
    floor->transform()->setLocalScale({8, 1, 8});
    floor->addComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Plane,
                                              glm::vec4(0.23f, 0.24f, 0.27f, 1));
    for (int side : {-1, 1}) {
        auto* line = GameObject::create("BayLine");
        // Raised slightly above the floor, because two planes at the same height would flicker
        // against each other.
        line->transform()->setPosition({side * 2.6f, 0.01f, 0});
        line->transform()->setLocalScale({0.012f, 1, 0.7f});
        line->addComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Plane,
                                                 glm::vec4(0.9f, 0.75f, 0.1f, 1));
    }
    auto* pad = GameObject::create("Pad");
    pad->transform()->setPosition({0, 0.02f, 0});
    pad->transform()->setLocalScale({3.2f, 0.04f, 3.2f});
    pad->addComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Cylinder,
                                            glm::vec4(0.12f, 0.3f, 0.62f, 1));

    // The model hangs under a holder because the sequence overwrites the holder's position,
    // rotation and scale; the model's own lift of 0.06 survives on the child.
    auto form = [](const char* model, const char* name) {
        auto* holder = GameObject::create(name);
        engine::Model::loadNamed(model)->instantiate(glm::vec3(0, 0.06f, 0), glm::quat(1, 0, 0, 0),
                                                     holder->transform());
        return holder->transform();
    };
    engine::Transform* car = form(kCarModel, "car");
    engine::Transform* robot = form(kRobotModel, "robot");

    auto* cam = GameObject::create("ClipCamera");
    cam->setTag("MainCamera");
    auto* camera = cam->addComponent<engine::Camera>();
    camera->setFieldOfView(42.f);
    camera->setFarClipPlane(120.f);
    engine::Transform* from = toCar ? robot : car;
    engine::Transform* to = toCar ? car : robot;
    GameObject::create("Sequence")
        ->addComponent<TransformSequence>(from, to, cam->transform(), glm::vec3(0, 0.85f, 0));
}

} // namespace

void registerTransformClipScenes() {
    engine::SceneManager::registerScene(kTransformClipCar, [] { buildClip(true); });
    engine::SceneManager::registerScene(kTransformClipRobot, [] { buildClip(false); });
}

} // namespace app
