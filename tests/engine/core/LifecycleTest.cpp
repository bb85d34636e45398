/*
 * Checks when behaviours get their lifecycle hooks and in what order, from awake through start and
 * update to disable, destroy and quit. Recorder components append "name:hook" lines to one shared
 * list, and tests compare that list after each step. Time only moves through tw.frames and
 * tw.advance, so hooks seen without either ran inside the call that caused them. Other tests cover
 * scene building, prefab copies, hierarchy order, delayed destruction and systems added while
 * systems are being polled.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/TestWorld.h"

using namespace engine;
using engine::testing::TestWorld;

namespace {

// Where recorders write; null outside a running LifecycleTest, which rec checks before each write.
std::vector<std::string>* g_events = nullptr;

// Records every lifecycle call with its object's name.
class Recorder : public Behaviour {
public:
    explicit Recorder(std::string label = "") : label_(std::move(label)) {}
    // The label wins; without one the object's name is read at the time of the call.
    std::string id() const { return label_.empty() ? name() : label_; }
    void awake() override { rec("awake"); }
    void onEnable() override { rec("onEnable"); }
    void start() override { rec("start"); }
    void update() override { rec("update"); }
    void onDisable() override { rec("onDisable"); }
    void onDestroy() override { rec("onDestroy"); }
    void rec(const std::string& what) {
        if (g_events) g_events->push_back(id() + ":" + what);
    }

private:
    std::string label_;
};

// A component without per-frame hooks.
class Idle : public Behaviour {};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_events = &events; }
    // Runs before the fixture's members are destroyed, so hooks that recorders get while tw is
    // torn down are not written down.
    void TearDown() override { g_events = nullptr; }
    // Hands over the list and leaves it empty, so each check sees only what happened since the
    // last take.
    std::vector<std::string> take() { return std::exchange(events, {}); }
    std::vector<std::string> events;
    TestWorld tw;
};

using V = std::vector<std::string>;

TEST_F(LifecycleTest, ComponentOnActiveObjectAwakesAtOnceAndStartsBeforeFirstUpdate) {
    auto* go = GameObject::create("a");
    go->addComponent<Recorder>();
    EXPECT_EQ(take(), (V{"a:awake", "a:onEnable"}));
    // Start belongs to the first of the two frames only, ahead of that frame's update.
    tw.frames(2);
    EXPECT_EQ(take(), (V{"a:start", "a:update", "a:update"}));
}

TEST_F(LifecycleTest, AwakeIsDeferredUntilTheObjectFirstBecomesActive) {
    auto* go = GameObject::create("a");
    // Has to come before addComponent; on an active object awake would run during the add.
    go->setActive(false);
    go->addComponent<Recorder>();
    tw.frames(1);
    EXPECT_TRUE(take().empty());
    go->setActive(true);
    EXPECT_EQ(take(), (V{"a:awake", "a:onEnable"}));
    // Switching off and on again repeats onDisable and onEnable but not awake, which runs once in
    // a component's life.
    go->setActive(false);
    go->setActive(true);
    EXPECT_EQ(take(), (V{"a:onDisable", "a:onEnable"}));
}

TEST_F(LifecycleTest, StartWaitsUntilEnabledAndRunsOnce) {
    auto* go = GameObject::create("a");
    auto* r = go->addComponent<Recorder>();
    r->setEnabled(false);
    // Drops the awake, onEnable and onDisable lines of the setup.
    take();
    tw.frames(2);
    EXPECT_TRUE(take().empty()) << "no start or update while disabled";
    r->setEnabled(true);
    tw.frames(1);
    // Start has already run by now, so enabling again leads straight to another update.
    r->setEnabled(false);
    r->setEnabled(true);
    tw.frames(1);
    EXPECT_EQ(take(), (V{"a:onEnable", "a:start", "a:update", "a:onDisable", "a:onEnable", "a:update"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildrenAndDestroyDisablesFirst) {
    auto* parent = GameObject::create("p");
    auto* child = GameObject::create("c");
    child->transform()->setParent(parent->transform());
    parent->addComponent<Recorder>();
    child->addComponent<Recorder>();
    // Gets both starts out of the way, so that they do not turn up in the lists compared later.
    tw.frames(1);
    take();
    parent->setActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(take(), (V{"p:onDisable", "c:onDisable"}));
    parent->setActive(true);
    take();
    // Tracks the child although only the parent is destroyed; the handle reads empty once the
    // child has gone with it.
    Ref<GameObject> ref(child);
    destroy(parent);
    EXPECT_TRUE(ref) << "destruction waits for the end of the frame";
    // The doomed objects still get this frame's update. Then both are disabled, parent first,
    // before either gets onDestroy.
    tw.frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(take(),
              (V{"p:update", "c:update", "p:onDisable", "c:onDisable", "p:onDestroy", "c:onDestroy"}));
}

TEST_F(LifecycleTest, SceneObjectsAwakeAfterTheWholeSceneIsBuiltInHierarchyOrder) {
    bool sawSecond = false;
    struct Probe : Behaviour {
        bool* saw;
        explicit Probe(bool* s) : saw(s) {}
        // Runs on the first object, yet has to find one created after it, which works only if
        // awakes wait until the whole builder has finished.
        void awake() override { *saw = GameObject::find("second") != nullptr; }
    };
    SceneManager::registerScene("Level", [&] {
        auto* first = GameObject::create("first");
        first->addComponent<Probe>(&sawSecond);
        auto* second = GameObject::create("second");
        second->addComponent<Recorder>();
        auto* child = GameObject::create("child");
        child->addComponent<Recorder>();
        // Created last but placed under first, so it awakes before second: hierarchy order counts,
        // not creation order.
        child->transform()->setParent(first->transform());
        auto* hidden = GameObject::create("hidden");
        // Inactive when the scene is complete, so its recorder adds no line at all.
        hidden->setActive(false);
        hidden->addComponent<Recorder>();
    });
    ASSERT_TRUE(SceneManager::loadSceneNow("Level"));
    EXPECT_TRUE(sawSecond);
    EXPECT_EQ(take(), (V{"child:awake", "child:onEnable", "second:awake", "second:onEnable"}));
}

TEST_F(LifecycleTest, InstantiateAwakesTheCopyBeforeItReturns) {
    Prefab prefab("Bullet", [] {
        auto* root = GameObject::create("Bullet");
        root->addComponent<Recorder>();
        auto* tip = GameObject::create("tip");
        tip->transform()->setParent(root->transform());
        tip->addComponent<Recorder>();
        return root;
    });
    // No frame is run before the check, so the awakes of root and tip must have happened inside
    // this call. The copy keeps the template's name, as the recorded lines show.
    auto* copy = instantiate(prefab, glm::vec3(1, 2, 3));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(take(), (V{"Bullet:awake", "Bullet:onEnable", "tip:awake", "tip:onEnable"}));
    EXPECT_EQ(copy->transform()->position(), glm::vec3(1, 2, 3));
}

TEST_F(LifecycleTest, UpdatesRunInHierarchyOrderAndFollowReparenting) {
    auto* a = GameObject::create("a");
    auto* b = GameObject::create("b");
    auto* c = GameObject::create("c");
    for (auto* o : {a, b, c})
        o->addComponent<Recorder>();
    // Uses up the starts, leaving plain update lines for the comparisons below.
    tw.frames(1);
    take();
    tw.frames(1);
    EXPECT_EQ(take(), (V{"a:update", "b:update", "c:update"}));
    // As a child of a, c now comes straight after its parent and ahead of b.
    c->transform()->setParent(a->transform());
    tw.frames(1);
    EXPECT_EQ(take(), (V{"a:update", "c:update", "b:update"}));
    b->transform()->setAsFirstSibling();
    tw.frames(1);
    EXPECT_EQ(take(), (V{"b:update", "a:update", "c:update"}));
}

TEST_F(LifecycleTest, ComponentsWithoutPerFrameHooksLeaveTheHookLists) {
    for (int i = 0; i < 10; ++i)
        GameObject::create("idle")->addComponent<Idle>();
    GameObject::create("busy")->addComponent<Recorder>();
    tw.frames(3); // long enough for a fixed step
    // Recorder overrides update but neither fixedUpdate nor lateUpdate. That leaves one entry in
    // list 0 and none in the other two; the ten idle objects count nowhere.
    EXPECT_EQ(tw.world().hookListSize(0), 1u);
    EXPECT_EQ(tw.world().hookListSize(1), 0u);
    EXPECT_EQ(tw.world().hookListSize(2), 0u);
}

TEST_F(LifecycleTest, DestroyingTwiceOrInsideOwnCallbackIsSafe) {
    struct SelfDestroyer : Behaviour {
        int updates = 0;
        void update() override {
            ++updates;
            // The three requests overlap: the object twice, then this component, which goes with
            // its object anyway. The object is removed once, and the later frames find nothing
            // left over.
            destroy(gameObject());
            destroy(gameObject());
            destroy(this);
        }
    };
    auto* go = GameObject::create("x");
    auto* s = go->addComponent<SelfDestroyer>();
    Ref<SelfDestroyer> ref(s);
    tw.frames(1);
    EXPECT_FALSE(ref);
    tw.frames(2);
    EXPECT_EQ(tw.world().objectCount(), 0u);
}

TEST_F(LifecycleTest, DelayedDestroyCountsScaledTime) {
    auto* go = GameObject::create("x");
    Ref<GameObject> ref(go);
    destroy(go, 1.0);
    tw.setTimeScale(0);
    // Twice the delay passes, but at scale 0 none of it counts.
    tw.advance(2);
    EXPECT_TRUE(ref);
    tw.setTimeScale(1);
    tw.advance(0.9);
    EXPECT_TRUE(ref);
    // Scaled time is now 0.9 + 0.2 = 1.1 s, past the 1.0 s delay.
    tw.advance(0.2);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, QuitNoticeReachesEveryAwakeComponentOnce) {
    struct Quitter : Behaviour {
        int* n;
        explicit Quitter(int* c) : n(c) {}
        void onApplicationQuit() override { ++*n; }
    };
    int count = 0;
    GameObject::create("a")->addComponent<Quitter>(&count);
    auto* off = GameObject::create("b");
    off->addComponent<Quitter>(&count);
    off->setActive(false); // awake already ran
    tw.world().quit();
    // The second quit must add nothing: two components at one notice each give 2.
    tw.world().quit();
    EXPECT_EQ(count, 2);
}

TEST_F(LifecycleTest, SystemAddedDuringAnotherSystemsStepJoinsSafely) {
    struct Counter : WorldSystem {
        int polls = 0;
        void poll() override { ++polls; }
    };
    struct Spawner : WorldSystem {
        World* world = nullptr;
        Counter* added = nullptr;
        void poll() override {
            // many additions force the list to grow while it is being walked
            for (int i = 0; !added && i < 64; ++i) {
                auto* c = world->addSystem(std::make_unique<Counter>());
                if (i == 0) added = c;
            }
        }
    };
    auto* spawner = tw.world().addSystem(std::make_unique<Spawner>());
    spawner->world = &tw.world();
    // The counter joins during the first frame's poll, is polled in that same frame and again in
    // the second, which makes 2.
    tw.frames(2);
    ASSERT_NE(spawner->added, nullptr);
    EXPECT_EQ(spawner->added->polls, 2) << "a system added in a step takes part from that step on";
}

} // namespace
