#include <gtest/gtest.h>

#include <cmath>

#include "content/common/RigBodies.h"
#include "engine/animation/Animator.h"
#include "engine/animation/HumanoidRig.h"
#include "engine/animation/LegacyAnimation.h"
#include "engine/animation/MechRig.h"
#include "engine/animation/RigParts.h"
#include "engine/animation/WheelSpin.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/TestWorld.h"

using namespace engine;
using content::common::RigBodies;
using engine::testing::TestWorld;

namespace {

int renderers(GameObject* o) {
    return static_cast<int>(o->getComponentsInChildren<MeshRenderer>(true).size());
}

} // namespace

// The built figures carry their parts and the rigs drive their bones; the rigs themselves add nothing to
// draw, whether on a built figure or on a bare skeleton of named nodes.
TEST(RigBodies, FiguresAreDrawnHereAndMovedByTheRigs) {
    TestWorld tw;
    auto* person = GameObject::create("person");
    HumanoidRig* rig = RigBodies::humanoid(person);
    ASSERT_TRUE(rig);
    EXPECT_EQ(rig->boneCount(), HumanoidRig::BoneCount);
    EXPECT_TRUE(person->getComponent<Animator>());
    EXPECT_EQ(renderers(person), 15) << "one part a bone";
    for (int b = 0; b < HumanoidRig::BoneCount; ++b)
        EXPECT_TRUE(rig->bone(b)->find(std::string(HumanoidRig::boneName(HumanoidRig::Bone(b))) + "Mesh"));

    auto* mech = GameObject::create("mech");
    MechRig* mechRig = RigBodies::mech(mech);
    ASSERT_TRUE(mechRig);
    EXPECT_EQ(mechRig->boneCount(), MechRig::BoneCount);
    EXPECT_TRUE(mech->getComponent<LegacyAnimation>());
    EXPECT_EQ(renderers(mech), 14);

    auto* bare = GameObject::create("skeleton");
    Transform* hips = rig::makeBone("hips", bare->transform(), {0, 1, 0});
    for (int b = 1; b < HumanoidRig::BoneCount; ++b)
        rig::makeBone(HumanoidRig::boneName(HumanoidRig::Bone(b)), hips, {0, 0.1f, 0});
    ASSERT_TRUE(HumanoidRig::attach(bare));
    tw.frames(2);
    EXPECT_EQ(renderers(bare), 0) << "the rig draws nothing of its own";
    EXPECT_EQ(tw.log().countLevel(LogLevel::Error), 0);
}

// Wheels roll by the radius of what is drawn at them; a wheel node that draws nothing rolls as a 0.35 m one.
TEST(RigBodies, WheelsRollByTheRadiusOfTheirParts) {
    TestWorld tw;
    auto* car = GameObject::create("car");
    Transform* front = rig::makeBone("wheelFront", car->transform(), {0, 0.5f, 1});
    rig::makeBone("wheelRear", car->transform(), {0, 0.5f, -1});
    front->gameObject()->addComponent<MeshRenderer>(PrimitiveMesh::Sphere, glm::vec4(1));
    front->setLocalScale(glm::vec3(0.8f));
    EXPECT_NEAR(RigBodies::wheelRadius(front), 0.4f, 0.02f) << "a unit ball scaled to 0.8";
    WheelSpin* spin = RigBodies::spinWheels(car);
    ASSERT_TRUE(spin);
    tw.frames(1);
    car->transform()->setPosition({0, 0, 1});
    tw.frames(1);
    EXPECT_NEAR(std::abs(spin->wheelAngle(0)), glm::degrees(1 / 0.4f), 0.5f);
    EXPECT_NEAR(std::abs(spin->wheelAngle(1)), glm::degrees(1 / 0.35f), 0.5f);
}
