// Figures of how the motorbike and the flying bike drive, for tuning them: the times to 50 and 100 km/h, the
// speed after 3 s, top speed (with and without boost), the stopping distance from 100 km/h, the turn at
// 50 km/h and the lean, and the flying bike's climb, bank and hover drift. Headless, on flat ground, with the
// game's own set-up of both vehicles:
//   build/vehicle_feel
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/TestWorld.h"
#include "kits/vehicles/FlyingVehicle.h"
#include "kits/vehicles/RaycastVehicle.h"
#include "kits/vehicles/VehicleSetup.h"

using namespace engine;
using kits::vehicles::FlyingVehicle;
using kits::vehicles::RaycastVehicle;

namespace {

// The clocks below are kept by hand: one step is added for each frame run, so the printed times
// hold only while the test world runs 60 frames to the second.
constexpr float kStep = 1.f / 60.f;

// a straight road 3 km long, in tiles (one huge box upsets the suspension rays)
void ground() {
    // Nine tiles with centres from z = -1600 to 1600 cover z = -1800 to 1800. A box 1 high centred
    // at y = -0.5 puts the road surface at y = 0, the height the vehicles are placed against.
    for (int i = -4; i <= 4; ++i) {
        auto* g = GameObject::create("ground");
        g->transform()->setPosition({0, -0.5f, i * 400.f});
        g->addComponent<BoxCollider>()->setSize({400, 1, 400});
    }
}

// The heading is 0 along +z and 90 along +x. It jumps from 180 to -180, so a difference of two
// headings must be wrapped before use.
float headingOf(const Transform* t) {
    const glm::vec3 f = t->forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

void motorbike() {
    engine::testing::TestWorld tw;
    ground();
    auto* bike = kits::vehicles::addMotorbike(GameObject::create("Bike"));
    bike->teleport({0, 0, -1500}, 0);
    tw.frames(30);
    bike->controls.throttle = 1;
    // -1 and 0 mark figures not taken yet; a speed that is never reached is printed as -1.0 s.
    float t = 0, to50 = -1, to100 = -1, at3 = 0;
    while (t < 30.f) {
        tw.frames(1);
        t += kStep;
        if (to50 < 0 && bike->speedKmh() >= 50) to50 = t;
        if (to100 < 0 && bike->speedKmh() >= 100) to100 = t;
        if (at3 == 0 && t >= 3.f) at3 = bike->speedKmh();
    }
    const float top = bike->speedKmh();
    bike->controls.boost = true;
    tw.advance(15.0);
    const float topBoost = bike->speedKmh();
    std::printf("motorbike: 0-50 km/h %.1f s, 0-100 km/h %.1f s, after 3 s %.0f km/h, top %.0f km/h, "
                "boosted %.0f km/h\n",
                to50, to100, at3, top, topBoost);

    // stopping from 100 km/h
    bike->teleport({0, 0, -1500}, 0);
    bike->controls = {};
    tw.frames(30);
    bike->controls.throttle = 1;
    // `t` carries on from the 30 s run above, so the limit of 200 leaves about 170 s to reach 100
    // km/h.
    while (bike->speedKmh() < 100 && t < 200) {
        tw.frames(1);
        t += kStep;
    }
    // The bike runs along z, so the change in z serves as the stopping distance.
    const float z0 = bike->transform()->position().z;
    bike->controls = {};
    bike->controls.throttle = -1;
    float stop = 0;
    // Stopping the loop at 0.3 m/s, with a 20 s limit, ends the count without waiting for an exact
    // zero.
    while (bike->speed() > 0.3f && stop < 20) {
        tw.frames(1);
        stop += kStep;
    }
    std::printf("motorbike: 100-0 km/h in %.1f s over %.1f m\n", stop, bike->transform()->position().z - z0);

    // a full turn at 50 km/h
    bike->teleport({0, 0, 0}, 0);
    bike->controls = {};
    tw.frames(30);
    bike->controls.throttle = 1;
    for (int i = 0; i < 600 && bike->speedKmh() < 50; ++i)
        tw.frames(1);
    bike->controls.throttle = 0.35f;
    bike->controls.steer = 1;
    tw.advance(0.6);
    const float h0 = headingOf(bike->transform());
    float lean = 0, lowestUp = 1;
    // Sixty frames make one second, so the change of heading over this loop is already in degrees
    // per second.
    for (int i = 0; i < 60; ++i) {
        tw.frames(1);
        lean = std::max(lean, bike->leanDegrees());
        lowestUp = std::min(lowestUp, bike->transform()->up().y);
    }
    // The remainder brings the difference into -180 to 180: from 170 to -170 the raw -340 becomes
    // 20. The radius below is speed over turn rate, and the floor of 1 deg/s keeps that division
    // away from zero.
    const float rate = std::remainder(headingOf(bike->transform()) - h0, 360.f);
    std::printf(
        "motorbike: full lock at %.0f km/h turns %.0f deg/s (radius %.0f m), lean %.0f deg, frame up.y "
        "%.2f\n",
        bike->speedKmh(), rate, bike->speed() / glm::radians(std::max(1.f, rate)), lean, lowestUp);
}

void flyingBike() {
    engine::testing::TestWorld tw;
    ground();
    auto* go = GameObject::create("Flyer");
    go->transform()->setPosition({0, 2, 0});
    auto* f = kits::vehicles::addFlyingBike(go);
    tw.frames(10);
    f->controls.lift = 1;
    // Read before a frame has run with lift on, so the climb is measured from the hover height.
    const float y0 = go->transform()->position().y;
    tw.advance(2.0);
    std::printf("flying bike: climbs %.1f m in 2 s from a hover\n", go->transform()->position().y - y0);
    f->controls = {};
    f->controls.throttle = 1;
    float t = 0;
    // A time of about 10 s in the output means the limit was hit, not the speed.
    while (f->speed() < 0.9f * f->cruiseSpeed && t < 10) {
        tw.frames(1);
        t += kStep;
    }
    std::printf("flying bike: 0-90%% cruise (%.0f km/h) in %.1f s\n", f->cruiseSpeed * 3.6f, t);
    f->controls.steer = 1;
    tw.advance(1.5);
    std::printf("flying bike: full turn banks %.0f deg\n", f->bank());
    f->controls = {};
    tw.advance(2.0);
    // The drift is measured from here, after two seconds with the controls released, so the
    // slowing down is left out.
    const glm::vec3 p = go->transform()->position();
    tw.advance(3.0);
    std::printf("flying bike: let go: bank %.1f deg after 2 s, drifts %.2f m in the next 3 s\n", f->bank(),
                glm::length(go->transform()->position() - p));
}

} // namespace

int main() {
    // Without buffering, the figures already printed stay visible if a later run crashes.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    motorbike();
    flyingBike();
    return 0;
}
