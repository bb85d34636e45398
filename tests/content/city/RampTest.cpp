#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/city/City.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "kits/vehicles/RaycastVehicle.h"
#include "kits/vehicles/VehicleSetup.h"
#include "tests/kits/KitFixtures.h"

using engine::GameObject;

namespace {

// A car driven at a city ramp from every side, then backed off: it never ends up inside or under the
// ramp, and it can always drive away again.
TEST(RampTest, ACarDrivenAtARampFromAnySideNeitherGetsUnderItNorSticks) {
    constexpr float kLength = 10.f, kWidth = 5.6f;
    const float height = std::tan(glm::radians(12.f)) * kLength;
    struct Approach {
        const char* name;
        glm::vec3 from;
        float heading;
    };
    for (const Approach a :
         {Approach{"up the slope", {0, 0.6f, -25}, 0.f}, Approach{"at the drop", {0, 0.6f, 25}, 180.f},
          Approach{"from the left", {-20, 0.6f, 1.5f}, 90.f},
          Approach{"from the right", {20, 0.6f, 3.5f}, -90.f},
          Approach{"across the high corner", {-18, 0.6f, 22}, 135.f}}) {
        engine::testing::TestWorld tw;
        kits_test::ground();
        // rising towards +z from z = -5 to the drop at z = 5
        content::city::buildRamp("ramp", nullptr, {0, -0.05f, 0}, kLength, kWidth, height,
                                 {0.55f, 0.5f, 0.2f, 1}, 0.f);
        auto* go = GameObject::create("car");
        go->transform()->setPositionAndRotation(a.from,
                                                glm::angleAxis(glm::radians(a.heading), glm::vec3(0, 1, 0)));
        auto* car = kits::vehicles::addCar(go);
        tw.frames(20);
        const auto underTheSlope = [&] {
            // the middle of the car's body, which sits on the wheels at the object's feet
            const glm::vec3 p = go->transform()->position() + go->transform()->up() * 0.85f;
            if (std::abs(p.x) > kWidth * 0.5f || std::abs(p.z) > kLength * 0.5f) return false;
            const float surface = (p.z + kLength * 0.5f) / kLength * height - 0.05f;
            return p.y < surface;
        };
        bool under = false;
        car->controls.throttle = 1;
        for (int i = 0; i < 50 * 4; ++i) {
            tw.frames(1, 0.02);
            under |= underTheSlope();
        }
        const glm::vec3 stopped = go->transform()->position();
        car->controls.throttle = -1;
        for (int i = 0; i < 50 * 3; ++i) {
            tw.frames(1, 0.02);
            under |= underTheSlope();
        }
        EXPECT_FALSE(under) << a.name;
        EXPECT_GT(glm::distance(go->transform()->position(), stopped), 3.f) << a.name << ": stuck";
        EXPECT_GT(go->transform()->up().y, 0.5f) << a.name << ": on its roof";
    }
}

} // namespace
