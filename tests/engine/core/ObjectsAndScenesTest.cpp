/*
 * Checks objects, transforms, messages, random numbers, scenes and resources through the engine's
 * public calls. Most tests build a small hierarchy or scene in a TestWorld, change it and compare
 * the result with hand-worked values or with a second computation. Static calls such as
 * GameObject::create and Resources::add work on the current world, so the world has to be created
 * first. Scene tests share a fixture that registers two scenes, and they separate loads done at
 * once from loads that need frames to pass.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/ClassWide.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/TestWorld.h"

using namespace engine;
using engine::testing::TestWorld;

namespace {

// Compares each axis on its own, so a failure shows which one is off. Callers pass a wider eps
// where angles or longer matrix chains add rounding.
void expectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(TransformTest, EulerAnglesTurnForwardTowardsRightForPositiveYaw) {
    TestWorld tw;
    auto* t = GameObject::create("t")->transform();
    t->setEulerAngles({0, 90, 0});
    expectNear(t->forward(), {1, 0, 0});
    expectNear(t->right(), {0, 0, -1});
    t->setEulerAngles({30, 0, 0});
    EXPECT_LT(t->forward().y, 0) << "positive pitch looks down";
    // yaw, then pitch, then roll: the three compose and read back
    for (glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(350, 200, 5), glm::vec3(45, 0, 90)}) {
        // Reading back works here because the samples stay clear of a pitch of 90 degrees, where
        // yaw and roll can no longer be told apart.
        t->setEulerAngles(e);
        expectNear(t->eulerAngles(), e, 1e-2f);
    }
}

TEST(TransformTest, WorldAndLocalPlacementUnderAParent) {
    TestWorld tw;
    auto* parent = GameObject::create("p")->transform();
    auto* child = GameObject::create("c")->transform();
    parent->setPosition({10, 0, 0});
    parent->setEulerAngles({0, 90, 0});
    child->setPosition({10, 0, 5});
    // The parent's yaw of 90 makes its forward +x and its right -z. The child sits 5 along world z
    // from it, which is -5 along its right, hence local (-5, 0, 0).
    child->setParent(parent); // keeps the world placement
    expectNear(child->position(), {10, 0, 5});
    expectNear(child->localPosition(), {-5, 0, 0});
    // Detaching keeps the world placement, so the local position becomes (10, 0, 5), which the
    // next call then keeps.
    child->setParent(nullptr);
    // Local (10, 0, 5) is now 10 along the parent's right (-z) and 5 along its forward (+x),
    // starting from (10, 0, 0): world (15, 0, -10).
    child->setParent(parent, false); // keeps the local placement
    expectNear(child->localPosition(), {10, 0, 5});
    expectNear(child->position(), {15, 0, -10});
    child->setLocalPosition({0, 0, 1});
    expectNear(child->position(), {11, 0, 0});
    expectNear(parent->inverseTransformPoint(child->position()), {0, 0, 1});
}

// World placement worked out from the local values alone, for comparison with the transform's own.
glm::mat4 chainMatrix(const Transform* t) {
    // Each step puts one more ancestor's translate * rotate * scale on the left, so a point is
    // placed by t first and by the root last.
    glm::mat4 m(1.f);
    for (; t; t = t->parent())
        m = glm::translate(glm::mat4(1.f), t->localPosition()) * glm::mat4_cast(t->localRotation()) *
            glm::scale(glm::mat4(1.f), t->localScale()) * m;
    return m;
}

// Same walk as chainMatrix with rotations only. Scale is left out, so an uneven scale in the chain
// does not bend the expected forward direction.
glm::quat chainRotation(const Transform* t) {
    glm::quat q(1.f, 0.f, 0.f, 0.f);
    for (; t; t = t->parent())
        q = t->localRotation() * q;
    return q;
}

TEST(TransformTest, WorldPlacementFollowsEveryChangeAboveIt) {
    TestWorld tw;
    // a chain a > b > c > d, and e beside it
    std::vector<Transform*> chain;
    for (const char* n : {"a", "b", "c", "d"}) {
        auto* t = GameObject::create(n)->transform();
        // Keeps the local placement; the local values are overwritten just below in any case.
        if (!chain.empty()) t->setParent(chain.back(), false);
        t->setLocalPosition({1, 0, 0});
        t->setLocalEulerAngles({0, 30, 0});
        chain.push_back(t);
    }
    auto* e = GameObject::create("e")->transform();
    e->setPosition({0, 5, 0});
    Transform* tip = chain.back();
    // A named step of the test. The steps build on each other, so their order in the list matters.
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const std::vector<Change> changes = {
        {"root moves",
         [&] {
             chain[0]->setLocalPosition({3, 1, 0});
         }},
        {"middle turns",
         [&] {
             chain[1]->setLocalEulerAngles({10, 0, 45});
         }},
        {"middle scales",
         [&] {
             // An uneven scale, so an axis that is mixed up or left out shows in the matrix check.
             chain[2]->setLocalScale({2, 1, 0.5f});
         }},
        {"tip placed in the world",
         [&] {
             tip->setPosition({4, 4, 4});
         }},
        {"middle re-parented under e", [&] { chain[2]->setParent(e); }},
        {"new parent moves",
         [&] {
             // The tip hangs under e by now, so it has to follow a transform outside the chain it
             // was built in.
             e->translate({0, -2, 1}, Space::World);
         }},
        {"old root moves again",
         [&] {
             // c and d have left this root, so a and b move while the tip has to stay where it is.
             chain[0]->setLocalPosition({-8, 0, 0});
         }},
        {"middle back to a root", [&] { chain[2]->setParent(nullptr, false); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        (void)tip->position(); // read before the change, so a stale copy would be kept
        c.apply();
        // Every member of the chain is compared, not just the tip, so those above the change are
        // shown to be undisturbed too.
        for (Transform* t : chain) {
            glm::mat4 expected = chainMatrix(t);
            // Column 3 of the matrix is the translation; column 0, used below, is the x axis
            // including its scale.
            expectNear(t->position(), glm::vec3(expected[3]));
            expectNear(t->forward(), chainRotation(t) * glm::vec3(0, 0, 1), 1e-3f);
            expectNear(glm::vec3(t->localToWorldMatrix()[0]), glm::vec3(expected[0]), 1e-3f);
            expectNear(t->inverseTransformPoint(t->position()), {0, 0, 0}, 1e-3f);
        }
    }
    expectNear(tip->position(), glm::vec3(chainMatrix(tip)[3]));
}

TEST(TransformTest, SiblingOrderAndPathLookup) {
    TestWorld tw;
    auto* root = GameObject::create("root")->transform();
    std::vector<Transform*> kids;
    for (const char* n : {"a", "b", "c"}) {
        kids.push_back(GameObject::create(n)->transform());
        kids.back()->setParent(root);
    }
    auto* deep = GameObject::create("deep")->transform();
    deep->setParent(kids[1]);
    EXPECT_EQ(kids[2]->siblingIndex(), 2);
    // Moves c to the front and shifts the others: the order is now c, a, b.
    kids[2]->setSiblingIndex(0);
    EXPECT_EQ(root->getChild(0), kids[2]);
    // The path starts at root's children, so root's own name is not part of it.
    EXPECT_EQ(root->find("b/deep"), deep);
    EXPECT_EQ(root->find("b/none"), nullptr);
    EXPECT_TRUE(deep->isChildOf(root));
    EXPECT_EQ(deep->root(), root);
}

TEST(FindTest, FindsActiveObjectsByNamePathAndTagAndComponentsInHierarchyOrder) {
    TestWorld tw;
    struct Marker : Behaviour {};
    auto* a = GameObject::create("a");
    auto* b = GameObject::create("b");
    b->transform()->setParent(a->transform());
    auto* c = GameObject::create("c");
    c->transform()->setParent(a->transform());
    auto* d = GameObject::create("d");
    d->transform()->setParent(b->transform());
    // The adding order is c, d, a, b, while the walk through the hierarchy gives a, b, d, c.
    // Results in the second order cannot come from the order of adding.
    for (auto* o : {c, d, a, b})
        o->addComponent<Marker>(); // added out of order
    c->setActive(false);
    c->setTag("Player");
    b->setTag("Player");

    EXPECT_EQ(GameObject::find("d"), d);
    EXPECT_EQ(GameObject::find("a/b/d"), d);
    EXPECT_EQ(GameObject::find("c"), nullptr) << "inactive objects are not found";
    // Both b and c carry the tag, but c is inactive, so b is the only match.
    EXPECT_EQ(GameObject::findWithTag("Player"), b);

    // Starts with the object itself and leaves out inactive ones by default; passing true brings c
    // back as the last entry.
    auto active = a->getComponentsInChildren<Marker>();
    ASSERT_EQ(active.size(), 3u);
    EXPECT_EQ(active[0]->gameObject(), a);
    EXPECT_EQ(active[1]->gameObject(), b);
    EXPECT_EQ(active[2]->gameObject(), d);
    auto all = a->getComponentsInChildren<Marker>(true);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[3]->gameObject(), c);
    EXPECT_EQ(findObjectsOfType<Marker>().size(), 3u);
    EXPECT_EQ(findObjectsOfType<Marker>(true).size(), 4u);
}

// Registers its message handlers in awake, so they answer as soon as the component is added to an
// active object. Every call leaves a line in got that shows the value after conversion.
struct Target : Behaviour {
    std::vector<std::string> got;
    void awake() override {
        answerInt("TakeDamage", [this](int v) { got.push_back("int " + std::to_string(v)); });
        answerFloat("ApplyDamage", [this](float v) { got.push_back("float " + std::to_string(v)); });
        answer("OnDead", [this] { got.push_back("dead"); });
    }
};

TEST(MessageTest, HandlersConvertNumbersAndAcceptAnyValueWithoutAParameter) {
    TestWorld tw;
    auto* go = GameObject::create("enemy");
    auto* t = go->addComponent<Target>();
    struct Second : Behaviour {
        int n = 0;
        void awake() override {
            answer("OnDead", [this] { ++n; });
        }
    };
    auto* s = go->addComponent<Second>();
    go->sendMessage("TakeDamage", 7.9f);
    // Conversion cuts towards zero: -2.5 becomes -2, not -3, just as 7.9 became 7.
    go->sendMessage("TakeDamage", -2.5f);
    go->sendMessage("ApplyDamage", 3);
    // The handlers take no parameter, so the 12 is dropped. Both components on the object answer,
    // which s->n confirms.
    go->sendMessage("OnDead", 12);
    EXPECT_EQ(t->got, (std::vector<std::string>{"int 7", "int -2", "float 3.000000", "dead"}));
    EXPECT_EQ(s->n, 1);
}

TEST(MessageTest, UnansweredMessagesAreErrorsUnlessNoReceiverIsRequired) {
    TestWorld tw;
    auto* go = GameObject::create("wall");
    // Same message and same missing receiver as below; only the option decides whether an error is
    // logged.
    go->sendMessage("TakeDamage", 5, SendMessageOptions::DontRequireReceiver);
    EXPECT_EQ(tw.log().countLevel(LogLevel::Error), 0);
    go->sendMessage("TakeDamage", 5);
    EXPECT_TRUE(tw.log().contains(LogLevel::Error, "SendMessage TakeDamage has no receiver!"));
    // a destroyed object is only reachable through a handle, which reads empty
    auto* t = go->addComponent<Target>();
    Ref<GameObject> ref(go);
    destroy(go);
    // Destruction waits for the end of a frame, so the handle reads empty only after this.
    tw.frames(1);
    if (ref) ref->sendMessage("TakeDamage", 1);
    EXPECT_FALSE(ref);
    (void)t;
}

TEST(ClassWideTest, ValuesReturnToTheirStartWithEveryWorld) {
    // Static, so the variable outlives the world. The function passed in supplies the starting
    // value, which is used again after the restart in place of the 9.
    static ClassWide<int> counter([] { return 5; });
    {
        TestWorld tw;
        EXPECT_EQ(counter.get(), 5);
        counter = 9;
        EXPECT_EQ(*counter, 9);
        tw.restart();
        EXPECT_EQ(*counter, 5);
    }
}

engine::testing::TestWorldOptions seeded(std::uint64_t seed) {
    engine::testing::TestWorldOptions o;
    // Two worlds given the same seed have to produce the same random sequence.
    o.seed = seed;
    return o;
}

TEST(RandomTest, SameSeedSameSequence) {
    std::vector<int> first, second;
    {
        TestWorld tw(seeded(42));
        for (int i = 0; i < 5; ++i)
            first.push_back(Random::range(0, 1000));
    }
    {
        TestWorld tw(seeded(42));
        for (int i = 0; i < 5; ++i)
            second.push_back(Random::range(0, 1000));
        // An empty range gives its lower bound. This comes after the second sequence is complete,
        // so the extra draws cannot upset the comparison with the first.
        EXPECT_EQ(Random::range(3, 3), 3);
        for (int i = 0; i < 100; ++i) {
            int v = Random::range(0, 4);
            // The upper bound is excluded for integers, so the possible values are 0 to 3.
            EXPECT_TRUE(v >= 0 && v < 4);
        }
    }
    EXPECT_EQ(first, second);
}

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::registerScene("MainMenu", [] { GameObject::create("menuThing"); });
        SceneManager::registerScene("GamePlay", [] { GameObject::create("playThing"); });
        // The position in this list is the build index: MainMenu is 0 and GamePlay is 1.
        SceneManager::setBuildList({"MainMenu", "GamePlay"});
    }
    TestWorld tw;
};

TEST_F(SceneTest, LoadHappensAtTheEndOfTheFrameAndKeepsPersistentObjects) {
    struct Loader : Behaviour {
        bool ranAfter = false;
        void update() override {
            if (ranAfter) return;
            SceneManager::loadScene("GamePlay");
            // Finding menuThing right after the request shows that the old scene has not been torn
            // down yet. It also makes later updates return early, so no second load is asked for.
            ranAfter = GameObject::find("menuThing") != nullptr; // the rest of the handler still runs
        }
    };
    ASSERT_TRUE(SceneManager::loadSceneNow("MainMenu"));
    EXPECT_EQ(SceneManager::getActiveScene().buildIndex, 0);
    auto* keeper = GameObject::create("keeper");
    // The loader lives on this object, so its result can still be read after its scene has been
    // replaced.
    dontDestroyOnLoad(keeper);
    auto* loader = keeper->addComponent<Loader>();
    std::vector<std::pair<std::string, std::string>> changes;
    // Subscribed after MainMenu was loaded, so only the change to GamePlay is noted.
    auto sub = SceneManager::activeSceneChanged().subscribe(
        [&](Scene from, Scene to) { changes.emplace_back(from.name, to.name); });
    tw.frames(1);
    EXPECT_TRUE(loader->ranAfter);
    EXPECT_EQ(SceneManager::getActiveScene().name, "GamePlay");
    EXPECT_EQ(GameObject::find("menuThing"), nullptr);
    EXPECT_NE(GameObject::find("playThing"), nullptr);
    EXPECT_EQ(GameObject::find("keeper"), keeper);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], (std::pair<std::string, std::string>("MainMenu", "GamePlay")));
}

TEST_F(SceneTest, UnknownNamesAndIndicesAreErrorsAndNoLoad) {
    SceneManager::loadSceneNow("MainMenu");
    EXPECT_FALSE(SceneManager::loadScene("Nowhere"));
    // The build list holds two scenes, so 7 is past its end.
    EXPECT_FALSE(SceneManager::loadScene(7));
    // Loads take effect at the end of a frame, so a request wrongly accepted above would show
    // after this one.
    tw.frames(1);
    EXPECT_EQ(SceneManager::getActiveScene().name, "MainMenu");
    EXPECT_TRUE(
        tw.log().contains(LogLevel::Error, "Scene 'Nowhere' could not be loaded: it is not registered"));
}

TEST_F(SceneTest, BackgroundLoadProgressesOverFramesThenActivates) {
    SceneManager::loadSceneNow("MainMenu");
    auto op = SceneManager::loadSceneAsync(1);
    ASSERT_TRUE(op);
    // One frame gets the load under way but does not finish it: progress is above 0, and the old
    // scene stays active.
    tw.frames(1);
    EXPECT_FALSE(op->isDone);
    EXPECT_GT(op->progress, 0.f);
    EXPECT_EQ(SceneManager::getActiveScene().name, "MainMenu");
    tw.frames(5);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.f);
    EXPECT_EQ(SceneManager::getActiveScene().name, "GamePlay");
}

TEST(ResourcesTest, PrefabsAndAssetsByPathAndFolder) {
    TestWorld tw;
    Resources::add("Shop/Characters/robot_a",
                   std::make_shared<Prefab>("robot_a", [] { return GameObject::create("robot_a"); }));
    Resources::add("Shop/Characters/robot_b",
                   std::make_shared<Prefab>("robot_b", [] { return GameObject::create("robot_b"); }));
    Resources::add("Shop/Bikes/bike_a",
                   std::make_shared<Prefab>("bike_a", [] { return GameObject::create("bike_a"); }));
    // Finds what lies under the folder, so bike_a is not among the results, and robot_a comes
    // before robot_b.
    auto robots = Resources::loadAll<Prefab>("Shop/Characters");
    ASSERT_EQ(robots.size(), 2u);
    EXPECT_EQ(robots[1]->name(), "robot_b");
    EXPECT_EQ(Resources::load<Prefab>("Shop/Bikes/bike_a")->name(), "bike_a");
    EXPECT_EQ(Resources::load<Prefab>("Shop/Bikes/none"), nullptr);
    // Something is stored at this path, but it is a Prefab, so asking for an int gives null.
    EXPECT_EQ(Resources::load<int>("Shop/Bikes/bike_a"), nullptr) << "looked up by type too";
    tw.restart();
    EXPECT_TRUE(Resources::loadAll<Prefab>("Shop").empty()) << "the registry is per world";
}

} // namespace

// Notes its awake, so a test can see that construction batches still close.
struct AwakeFlag : Behaviour {
    bool woke = false;
    void awake() override { woke = true; }
};

TEST_F(SceneTest, ThrowingBuildersAreLoggedAndLaterObjectsStillAwake) {
    struct Case {
        const char* what;
        std::function<void()> build;
        const char* line;
    };
    // Throws after creating an object, so the failure hits in the middle of a construction batch.
    SceneManager::registerScene("Broken", [] {
        GameObject::create("halfBuilt");
        throw std::runtime_error("no such model");
    });
    // The return type is spelled out because a lambda that only throws would be deduced to return
    // void.
    Prefab brokenPrefab("Crate", []() -> GameObject* { throw std::runtime_error("bad crate"); });
    const std::vector<Case> cases = {
        {"scene", [] { EXPECT_FALSE(SceneManager::loadSceneNow("Broken")); },
         "Scene 'Broken' could not be built: no such model"},
        {"prefab", [&] { EXPECT_EQ(instantiate(brokenPrefab), nullptr); },
         "instantiate: the template 'Crate' could not be built: bad crate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has to log its own line, so lines from the case before are removed first.
        tw.log().clear();
        c.build();
        EXPECT_TRUE(tw.log().contains(LogLevel::Error, c.line));
        // While a batch is open, awakes are held back. An object that awakes during addComponent
        // therefore shows that the failed build closed its batch.
        auto* later = GameObject::create("later")->addComponent<AwakeFlag>();
        EXPECT_TRUE(later->woke) << "the construction batch was left open";
        tw.frames(1);
        ASSERT_TRUE(SceneManager::loadSceneNow("MainMenu")) << "the world stays usable";
        EXPECT_NE(GameObject::find("menuThing"), nullptr);
    }
}

TEST_F(SceneTest, ImmediateLoadInsideAFrameIsRefused) {
    struct Loader : Behaviour {
        // Begins as true, so the false expected later can only come from update having run and
        // been refused.
        bool answered = true;
        void update() override {
            answered = SceneManager::loadSceneNow("GamePlay");
            GameObject::find("menuThing"); // the caller's own scene is still there to use
        }
    };
    ASSERT_TRUE(SceneManager::loadSceneNow("MainMenu"));
    auto* loader = GameObject::create("loader")->addComponent<Loader>();
    tw.frames(1);
    EXPECT_FALSE(loader->answered);
    // The scene is the same after the frame has ended, so the refused load was not put off until
    // then either.
    EXPECT_EQ(SceneManager::getActiveScene().name, "MainMenu");
    EXPECT_TRUE(tw.log().contains(LogLevel::Error, "Scene 'GamePlay' could not be loaded now: a frame is "
                                                   "running; loadScene loads it at the end of the frame"));
}
