/*
 * Steps small worlds frame by frame and checks what the animation components do to states, bones,
 * hands and wheels. A test builds an object, sets parameters or goals, lets time pass with frames
 * or advance, and then reads the state name or the transforms, since most effects show only after
 * a frame has run. State logic is tried on tiny controllers built here, and movement on the
 * humanoid and mech bodies that the game's content provides. Two helper behaviours feed hand goals
 * in from the animator's inverse-kinematics callback.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/common/RigBodies.h"
#include "engine/animation/Animator.h"
#include "engine/animation/HumanoidRig.h"
#include "engine/animation/LegacyAnimation.h"
#include "engine/animation/MechRig.h"
#include "engine/animation/WheelSpin.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/testing/TestWorld.h"

using namespace engine;
using engine::testing::TestWorld;

namespace {

// Builds a controller that starts in A, the first state added, and goes to B and back on the same
// trigger. Sharing the trigger is the point: if a transition left it set, the animator would
// bounce straight back. Each call returns a new controller.
std::shared_ptr<AnimatorController> twoStates() {
    auto c = std::make_shared<AnimatorController>();
    c->addParameter("go", AnimatorParameterType::Trigger).addParameter("fast", AnimatorParameterType::Float);
    AnimatorState a;
    a.name = "A";
    AnimatorState b;
    b.name = "B";
    c->addState(a).addState(b);
    // One pass for each direction, so the two transitions differ only in their ends.
    for (auto [from, to] : {std::pair{"A", "B"}, std::pair{"B", "A"}}) {
        AnimatorTransition t;
        t.from = from;
        t.to = to;
        t.duration = 0.1f;
        t.conditions.push_back({"go", AnimatorConditionMode::If, 0});
        c->addTransition(t);
    }
    return c;
}

// The test framework makes a new fixture, and so a new world, for each test. GameObject::create
// takes no world as an argument, so a world must be running when objects are made.
class AnimationTest : public ::testing::Test {
protected:
    TestWorld tw;
};

TEST_F(AnimationTest, TriggerIsConsumedByTheOneTransitionItFires) {
    auto* go = GameObject::create("a");
    auto* anim = go->addComponent<Animator>();
    anim->setController(twoStates());
    EXPECT_EQ(anim->currentStateName(), "A");

    anim->setTrigger("go");
    anim->setTrigger("go"); // setting twice is still one trigger
    // One frame of 1/60 s is enough to start the 0.1 s transition but not to finish it, so both
    // ends can be seen: A is still current and B is next.
    tw.frames(1);
    EXPECT_TRUE(anim->isInTransition());
    EXPECT_EQ(anim->nextStateName(), "B");
    EXPECT_FALSE(anim->getBool("go")) << "taken transitions use the trigger up";
    // The transition needs 0.1 s, which leaves about 0.4 s in which a trigger still set would have
    // started the way back to A.
    tw.advance(0.5);
    EXPECT_EQ(anim->currentStateName(), "B") << "and it does not fire B -> A as well";
    EXPECT_FALSE(anim->isInTransition());

    // A new trigger works from B too, so using up the first one did not block later ones.
    anim->setTrigger("go");
    tw.advance(0.5);
    EXPECT_EQ(anim->currentStateName(), "A");
}

// Integer and float parameters drive transitions through their comparisons.
TEST_F(AnimationTest, IntegerAndFloatConditionsPickTheTransition) {
    using M = AnimatorConditionMode;
    // One parameter, one condition and the expected outcome. The value is held as a float for both
    // types and converted to int for integer parameters.
    struct Case {
        AnimatorParameterType type;
        M mode;
        float threshold, value;
        bool taken;
    };
    // The rows where value equals threshold fix the edges: Greater 0.5 with 0.5 and Less 1 with 1
    // are not taken, so both comparisons are strict. 0.5 is exact in binary, so rounding plays no
    // part.
    const Case cases[] = {
        {AnimatorParameterType::Int, M::Equals, 2, 2, true},
        {AnimatorParameterType::Int, M::Equals, 2, 3, false},
        {AnimatorParameterType::Int, M::NotEqual, 2, 3, true},
        {AnimatorParameterType::Int, M::NotEqual, 2, 2, false},
        {AnimatorParameterType::Int, M::Greater, 1, 2, true},
        {AnimatorParameterType::Int, M::Less, 1, 1, false},
        {AnimatorParameterType::Float, M::Greater, 0.5f, 0.6f, true},
        {AnimatorParameterType::Float, M::Greater, 0.5f, 0.5f, false},
        {AnimatorParameterType::Float, M::Less, 0.5f, 0.4f, true},
    };
    for (const Case& c : cases) {
        // Each case has its own controller and animator, so no state or parameter value carries
        // over from the case before.
        auto controller = std::make_shared<AnimatorController>();
        controller->addParameter("p", c.type);
        AnimatorState idle, other;
        idle.name = "Idle";
        other.name = "Other";
        controller->addState(idle).addState(other);
        AnimatorTransition t;
        t.from = "Idle";
        t.to = "Other";
        // With no duration the target becomes current as soon as the transition is taken. A longer
        // one would still report Idle after two frames even when the condition held.
        t.duration = 0;
        t.conditions.push_back({"p", c.mode, c.threshold});
        controller->addTransition(t);
        auto* anim = GameObject::create("a")->addComponent<Animator>();
        anim->setController(controller);
        if (c.type == AnimatorParameterType::Int) {
            anim->setInteger("p", int(c.value));
            EXPECT_EQ(anim->getInteger("p"), int(c.value));
        } else {
            anim->setFloat("p", c.value);
            EXPECT_FLOAT_EQ(anim->getFloat("p"), c.value);
        }
        tw.frames(2);
        EXPECT_EQ(anim->currentStateName(), c.taken ? "Other" : "Idle")
            << "mode " << int(c.mode) << " threshold " << c.threshold << " value " << c.value;
    }
}

TEST_F(AnimationTest, TriggerWaitsUntilATransitionTakesIt) {
    auto* anim = GameObject::create("a")->addComponent<Animator>();
    anim->setController(twoStates());
    // The trigger is set while this fade of 0.5 s is running, and 0.2 s later the fade is not yet
    // over.
    anim->crossFade("B", 0.5f);
    anim->setTrigger("go");
    tw.advance(0.2);
    EXPECT_TRUE(anim->getBool("go")) << "no transition is taken during a cross-fade";
    // Now 0.7 s have passed. The fade ended at 0.5 s and the waiting trigger could start the 0.1 s
    // way back to A.
    tw.advance(0.5);
    // Accepts A either as the state being entered or as the state already reached, so the test
    // does not hang on the exact frame.
    EXPECT_EQ(anim->nextStateName().empty() ? anim->currentStateName() : anim->nextStateName(), "A");
    EXPECT_FALSE(anim->getBool("go"));
    anim->resetTrigger("go");
}

TEST_F(AnimationTest, CrossFadeTakesItsTimeAndPlayJumps) {
    auto* go = GameObject::create("soldier");
    // This call also gives the object its Animator, so it has to come before getComponent.
    content::common::RigBodies::humanoid(go);
    auto* anim = go->getComponent<Animator>();
    EXPECT_EQ(anim->currentStateName(), "idle");
    anim->setBool("idle", false); // else the controller heads back to idle by itself
    anim->crossFade("shoot", 0.5f);
    // Halfway through the fade the old state still counts as current. It changes over only when
    // the fade is complete, after 0.55 s in all.
    tw.advance(0.25);
    EXPECT_TRUE(anim->isInTransition());
    EXPECT_EQ(anim->currentStateName(), "idle");
    tw.advance(0.3);
    EXPECT_FALSE(anim->isInTransition());
    EXPECT_EQ(anim->currentStateName(), "shoot");
    anim->play("walk");
    EXPECT_EQ(anim->currentStateName(), "walk");
    // A state name that the controller lacks leaves the current state as it was.
    anim->play("nowhere");
    EXPECT_EQ(anim->currentStateName(), "walk");
}

TEST_F(AnimationTest, UnknownParameterWarnsOnceAndChangesNothing) {
    auto* anim = GameObject::create("a")->addComponent<Animator>();
    anim->setController(twoStates());
    anim->setBool("missing", true);
    anim->setFloat("missing", 2);
    EXPECT_FALSE(anim->getBool("missing"));
    int warnings = 0;
    for (const auto& l : tw.log().lines())
        if (l.text == "Parameter 'missing' does not exist.") ++warnings;
    // The missing name was used three times, by two setters and one getter, yet it is logged once.
    // This keeps code that sets a parameter each frame from flooding the log.
    EXPECT_EQ(warnings, 1);
}

TEST_F(AnimationTest, HumanoidParametersPickTheState) {
    auto* go = GameObject::create("soldier");
    content::common::RigBodies::humanoid(go);
    auto* anim = go->getComponent<Animator>();
    struct Step {
        const char* on;
        const char* state;
    };
    // dead has to come last, because the humanoid does not leave that state again.
    for (const Step& s :
         {Step{"walk", "walk"}, Step{"shoot", "shoot"}, Step{"idle", "idle"}, Step{"dead", "dead"}}) {
        // Exactly the named flag is on and the others are off, so the state reached depends on
        // that flag alone. For dead all three are off.
        for (const char* p : {"idle", "walk", "shoot"})
            anim->setBool(p, std::string(p) == s.on);
        if (std::string(s.on) == "dead") anim->setBool("dead", true);
        tw.advance(0.5);
        EXPECT_EQ(anim->currentStateName(), s.state) << "after setting " << s.on;
    }
    // dead is final: the other parameters no longer move it
    anim->setBool("walk", true);
    // This second also gives the fall time to finish, 1.5 s after dead was set, before the height
    // of the hips is measured.
    tw.advance(1.0);
    EXPECT_EQ(anim->currentStateName(), "dead");
    EXPECT_LT(go->transform()->find("hips")->position().y, 0.35f) << "the body lies on the ground";
}

TEST_F(AnimationTest, WalkingLimbsSwingWiderWithSpeed) {
    // Walks a new humanoid for 180 frames, or 3 s, and returns the widest angle of its left upper
    // leg in degrees. No speed is given to the animator, so a wider swing can only come from how
    // fast the object itself moves. At 0.6 m/s that is 0.01 m a frame.
    auto swing = [&](float speed) {
        TestWorld w;
        auto* go = GameObject::create("walker");
        content::common::RigBodies::humanoid(go);
        auto* anim = go->getComponent<Animator>();
        anim->setBool("idle", false);
        anim->setBool("walk", true);
        Transform* leg = go->transform()->find("hips/leftUpperLeg");
        float widest = 0;
        for (int i = 0; i < 180; ++i) {
            go->transform()->translate({0, 0, speed / 60.f}, Space::World);
            w.frames(1);
            // The angle of the local rotation is how far the leg is turned from no rotation,
            // forwards or backwards alike, so the largest one is the width of the swing.
            widest = std::max(widest, glm::degrees(glm::angle(leg->localRotation())));
        }
        return widest;
    };
    // The fixture's world is closed first because swing starts worlds of its own, one after the
    // other.
    tw.end();
    const float slow = swing(0.6f), fast = swing(2.2f);
    EXPECT_GT(slow, 2.f);
    // The speed rises about 3.7 times, from 0.6 to 2.2, and the swing has to more than double.
    EXPECT_GT(fast, slow * 2) << "slow " << slow << " fast " << fast;
}

// Places the hands where the test says, during the inverse-kinematics pass.
class HandPlacer : public Behaviour {
public:
    // The fields are public so that a test can move the goal between frames. The next frame's pass
    // picks the new values up.
    glm::vec3 left{0.f};
    glm::quat leftTurn{1, 0, 0, 0};
    // 1 pulls the hand fully to the goal and 0 leaves it to the animation. Position and rotation
    // share this weight.
    float weight = 1;
    int calls = 0;

protected:
    // The goals are set again in each pass from the current fields. The Animator is looked up on
    // the same object, so this behaviour must sit beside it.
    void onAnimatorIK(int) override {
        ++calls;
        auto* a = getComponent<Animator>();
        a->setIKPosition(AvatarIKGoal::LeftHand, left);
        a->setIKPositionWeight(AvatarIKGoal::LeftHand, weight);
        a->setIKRotation(AvatarIKGoal::LeftHand, leftTurn);
        a->setIKRotationWeight(AvatarIKGoal::LeftHand, weight);
    }
};

TEST_F(AnimationTest, IKGoalsReachTheHands) {
    auto* go = GameObject::create("soldier");
    // The soldier is moved and turned away from the origin so that goals mistaken for local
    // positions would miss.
    go->transform()->setPosition({3, 0, -2});
    go->transform()->setEulerAngles({0, 30, 0});
    content::common::RigBodies::humanoid(go);
    auto* placer = go->addComponent<HandPlacer>();
    Transform* hand = go->transform()->find("hips/chest/leftUpperArm/leftLowerArm/leftHand");
    // The hand hangs on the lower arm and that on the upper arm, whose origin is the shoulder
    // joint.
    Transform* shoulder = hand->parent()->parent();
    // Offsets from the shoulder between about 0.36 and 0.5 long, all within the arm's reach of
    // 0.57, so each goal can be met exactly. They go down, up, sideways and straight down.
    const glm::vec3 offsets[] = {{0.1f, -0.3f, 0.3f}, {-0.2f, 0.3f, 0.1f}, {0.3f, 0.f, 0.2f}, {0, -0.5f, 0}};
    for (const glm::vec3& offset : offsets) {
        const glm::vec3 target = shoulder->position() + offset;
        placer->left = target;
        placer->leftTurn = glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 1, 0)));
        tw.frames(1);
        EXPECT_LT(glm::distance(hand->position(), target), 0.01f)
            << "target " << target.x << "," << target.y << "," << target.z;
        // A quaternion and its negative are the same rotation, hence the absolute value. 0.9999
        // allows an error of about 1.6 degrees.
        EXPECT_GT(std::abs(glm::dot(hand->rotation(), placer->leftTurn)), 0.9999f);
    }
    EXPECT_GE(placer->calls, 4);

    // beyond reach the arm stretches towards the goal
    const glm::vec3 far = shoulder->position() + glm::vec3(-3, 0, 0);
    // The goal is 3 m away and the arm about 0.57 m long, so only the direction can be met. The
    // hand must end on the line to the goal at the arm's full length.
    placer->left = far;
    tw.frames(1);
    const glm::vec3 toHand = glm::normalize(hand->position() - shoulder->position());
    EXPECT_GT(glm::dot(toHand, glm::vec3(-1, 0, 0)), 0.99f);
    EXPECT_NEAR(glm::distance(hand->position(), shoulder->position()), 0.57f, 0.01f);

    // with no weight the goals are ignored
    placer->weight = 0;
    // This goal is about 0.44 from the shoulder and so within reach. Missing it by more than 0.1
    // is therefore due to the weight and not to the distance.
    placer->left = shoulder->position() + glm::vec3(0.1f, 0.3f, 0.3f);
    tw.frames(1);
    EXPECT_GT(glm::distance(hand->position(), placer->left), 0.1f);
}

// Holds a rifle: both hands at once, each on its own goal.
class TwoHandGrip : public Behaviour {
public:
    glm::vec3 left{0.f}, right{0.f};

protected:
    // Sets positions only, both at full weight, so the turn of the hands is left open.
    void onAnimatorIK(int) override {
        auto* a = getComponent<Animator>();
        a->setIKPosition(AvatarIKGoal::LeftHand, left);
        a->setIKPositionWeight(AvatarIKGoal::LeftHand, 1);
        a->setIKPosition(AvatarIKGoal::RightHand, right);
        a->setIKPositionWeight(AvatarIKGoal::RightHand, 1);
    }
};

TEST_F(AnimationTest, IKGoalsReachBothHandsAtOnce) {
    auto* go = GameObject::create("soldier");
    go->transform()->setEulerAngles({0, -45, 0});
    content::common::RigBodies::humanoid(go);
    auto* grip = go->addComponent<TwoHandGrip>();
    Transform* leftHand = go->transform()->find("hips/chest/leftUpperArm/leftLowerArm/leftHand");
    Transform* rightHand = go->transform()->find("hips/chest/rightUpperArm/rightLowerArm/rightHand");
    // find gives null for a path that does not exist, so a renamed bone stops the test here and
    // not in the chains of parent calls below.
    ASSERT_TRUE(leftHand && rightHand);
    // the left hand forward on the barrel, the right one at the grip, both in front of the chest
    const glm::vec3 forward = go->transform()->forward(), side = go->transform()->right(), up(0, 1, 0);
    // Both goals are built from the turned body's own directions, so they stay in front of the
    // chest. The left one is about 0.43 from its shoulder and the right one 0.40, each within the
    // arm's reach, and each lies inwards from its own shoulder.
    grip->left = leftHand->parent()->parent()->position() + forward * 0.35f + side * 0.15f - up * 0.2f;
    grip->right = rightHand->parent()->parent()->position() + forward * 0.3f - side * 0.1f - up * 0.25f;
    tw.frames(1);
    // Both hands are checked after the same frame, so solving one arm must not pull the other off
    // its goal.
    EXPECT_LT(glm::distance(leftHand->position(), grip->left), 0.01f);
    EXPECT_LT(glm::distance(rightHand->position(), grip->right), 0.01f);
}

TEST_F(AnimationTest, LegacyAnimationPlaysNamedClips) {
    auto* go = GameObject::create("mech");
    content::common::RigBodies::mech(go);
    auto* anim = go->getComponent<LegacyAnimation>();
    tw.frames(1);
    EXPECT_TRUE(anim->isPlaying("idle")) << "the default clip starts by itself";
    EXPECT_TRUE(anim->crossFade("walk", 0.2f));
    EXPECT_TRUE(anim->isPlaying("walk"));
    tw.advance(0.5);
    EXPECT_TRUE(anim->play("shootCanon"));
    // One second is longer than the clip, so it has ended by now, and no other clip takes over by
    // itself.
    tw.advance(1.0);
    EXPECT_FALSE(anim->isPlaying()) << "a clip played once stops at its end";
    // An unknown clip is refused with false, starts nothing and leaves its message as the last
    // line in the log.
    EXPECT_FALSE(anim->play("dance"));
    EXPECT_TRUE(anim->isPlaying() == false);
    EXPECT_FALSE(tw.log().lines().empty());
    EXPECT_EQ(tw.log().lines().back().text,
              "The animation state dance could not be played because it couldn't be found!");
    // The height before the fall has to be taken here, as the check at the end measures the drop
    // from it.
    const float pelvisUp = go->transform()->find("pelvis")->position().y;
    anim->play("death");
    // Three seconds take the clip to its final pose. Unlike shootCanon, it still counts as playing
    // there, which keeps the mech down.
    tw.advance(3.0);
    EXPECT_TRUE(anim->isPlaying("death")) << "the death clip holds";
    EXPECT_LT(go->transform()->find("pelvis")->position().y, pelvisUp - 1.f);
}

TEST_F(AnimationTest, WheelsSpinWithForwardSpeed) {
    auto* car = GameObject::create("car");
    auto* wheel = GameObject::create("wheel");
    wheel->transform()->setParent(car->transform());
    auto* spin = car->addComponent<WheelSpin>();
    // The second number is the radius: the expected angle below is the distance rolled divided by
    // it.
    spin->addWheel(wheel->transform(), 0.5f);
    // 30 frames last 0.5 s, of which 29 turn the wheel: 29/60 m over a radius of 0.5 m is 0.967
    // radians, or 55.4 degrees. One frame more would add 1.9 degrees, so the tolerance of 0.5
    // would notice it.
    for (int i = 0; i < 30; ++i) {
        // The speed is not told to the component. It has to work it out from how far the car moved
        // in the frame, here 1/60 m in 1/60 s.
        car->transform()->translate({0, 0, 1.f / 60.f}, Space::Self); // 1 m/s forward
        tw.frames(1);
    }
    EXPECT_NEAR(spin->speed(), 1.f, 1e-3f);
    // 0.5 s at 1 m/s on a 0.5 m wheel: one radian per half second (minus the first frame, which only
    // measures)
    EXPECT_NEAR(spin->wheelAngle(0), glm::degrees(29.f / 60.f / 0.5f), 0.5f);
}

} // namespace
