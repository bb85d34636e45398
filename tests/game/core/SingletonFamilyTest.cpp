/*
 * Pins down how four singleton bases differ in finding, creating, keeping and dropping their
 * instance. Small sample managers derive from them and expose hook counts or flags, and each case
 * places them in its own TestWorld, so that nothing registered by an earlier case remains.
 * Destruction takes effect when a frame runs, which is why tests call frames(1) between destroying
 * an object and reading the accessor. The last test covers a separate helper that places a model
 * relative to its parent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestWorld.h"
#include "game/core/CustomUtliity.h"
#include "game/core/ExpiringSingleton.h"
#include "game/core/PersistentSceneSingleton.h"
#include "game/core/SceneSingleton.h"
#include "game/core/Singleton.h"

using namespace engine;
using engine::testing::TestWorld;

namespace sample {

// Counts its hook calls so tests can tell whether a manager was really registered or turned away.
class Radio : public game::Singleton<Radio> {
public:
    int enabledHooks = 0;
    int quitHooks = 0;
    /// Delivers the quit notice to this manager alone.
    void quitNotice() { onApplicationQuit(); }

protected:
    void OnEnableCallback() override { ++enabledHooks; }
    void OnApplicationQuitCallback() override { ++quitHooks; }
};

// Inherits the accessor of Radio but is a different exact type, which lets a test show that
// registration goes by exact type and not by base class.
class LoudRadio : public Radio {};

// A second, unrelated manager, used to show that the quit notice of one type leaves the other
// answering.
class Siren : public game::Singleton<Siren> {
protected:
    void OnEnableCallback() override {}
    void OnApplicationQuitCallback() override {}
};

class Board : public game::SceneSingleton<Board> {};

class Recorder : public game::PersistentSceneSingleton<Recorder> {
public:
    bool ready = false;

protected:
    // Overriding awake replaces the base version, so it is called explicitly, and first. The flag
    // then shows that the derived part ran as well.
    void awake() override {
        PersistentSceneSingleton::awake();
        ready = true;
    }
};

class Depot : public game::ExpiringSingleton<Depot> {};

// Reads its own accessor from awake, at a time when that same accessor may still be in the middle
// of creating it.
class Yard : public game::ExpiringSingleton<Yard> {
public:
    Yard* seenFromAwake = nullptr;

protected:
    void awake() override { seenFromAwake = Instance(); }
};

// Counts the objects in the world. Returning true keeps the visit going to the next object.
int objectCount() {
    int n = 0;
    World::get().forEachObject([&](GameObject*) {
        ++n;
        return true;
    });
    return n;
}

// Puts a T on a new object of its own, so a duplicate that destroys its object takes nothing else
// with it.
template <class T> T* place(const std::string& name) {
    return GameObject::create(name)->addComponent<T>();
}

} // namespace sample

using namespace sample;

namespace {

TEST(SingletonTest, AnswersNoneAndCreatesNothingBeforeAManagerIsEnabled) {
    TestWorld tw;
    EXPECT_EQ(Radio::Instance(), nullptr);
    EXPECT_EQ(objectCount(), 0);
}

TEST(SingletonTest, SecondManagerDestroysItsOwnObjectAndOnlyTheFirstRunsTheHook) {
    TestWorld tw;
    auto* first = place<Radio>("first");
    auto* second = place<Radio>("second");
    // Taken before the frame runs, because the raw pointer may not be used once the duplicate is
    // destroyed, while this reference then tests false.
    Ref<GameObject> secondObject = second->gameObject();
    tw.frames(1);
    EXPECT_EQ(Radio::Instance(), first);
    EXPECT_EQ(first->enabledHooks, 1);
    EXPECT_FALSE(secondObject) << "the duplicate's object goes at the end of the frame";
    // a manager of another exact type registers beside it, and is not answered for Radio
    auto* loud = place<LoudRadio>("loud");
    tw.frames(1);
    EXPECT_EQ(loud->enabledHooks, 1);
    EXPECT_EQ(Radio::Instance(), first);
}

TEST(SingletonTest, RegisteredManagerSurvivesSceneLoadsAndReenablingKeepsIt) {
    TestWorld tw;
    SceneManager::registerScene("A", [] { place<Radio>("radio"); });
    // Scene B brings its own copy, so this load checks both that the old manager survives and that
    // the newcomer gives way.
    SceneManager::registerScene("B", [] { place<Radio>("radio again"); });
    SceneManager::setBuildList({"A", "B"});
    ASSERT_TRUE(SceneManager::loadSceneNow("A"));
    auto* radio = Radio::Instance();
    ASSERT_NE(radio, nullptr);
    ASSERT_TRUE(SceneManager::loadSceneNow("B"));
    tw.frames(1);
    EXPECT_EQ(Radio::Instance(), radio);
    EXPECT_EQ(GameObject::find("radio again"), nullptr);
    // Switching off and on must neither unregister the manager nor treat it as a duplicate of
    // itself. The hook count goes from 1 to 2.
    radio->setEnabled(false);
    radio->setEnabled(true);
    EXPECT_EQ(Radio::Instance(), radio);
    EXPECT_EQ(radio->enabledHooks, 2) << "re-enabling the registered manager runs the hook again";
}

TEST(SingletonTest, QuitNoticeSilencesOnlyItsOwnManagerForGood) {
    TestWorld tw;
    auto* radio = place<Radio>("radio");
    auto* siren = place<Siren>("siren");
    radio->quitNotice();
    EXPECT_EQ(radio->quitHooks, 1);
    EXPECT_EQ(Radio::Instance(), nullptr);
    EXPECT_EQ(Siren::Instance(), siren);
    // quitting is final: a new manager neither registers nor runs its hook
    auto* late = place<Radio>("late");
    EXPECT_EQ(late->enabledHooks, 0);
    EXPECT_EQ(Radio::Instance(), nullptr);
    // and a new world starts clean
    tw.restart();
    EXPECT_EQ(Radio::Instance(), nullptr);
    auto* fresh = place<Radio>("fresh");
    EXPECT_EQ(Radio::Instance(), fresh);
}

TEST(SingletonTest, DestroyedManagerAnswersNoneAndCanBeReplaced) {
    TestWorld tw;
    auto* radio = place<Radio>("radio");
    // The object goes when the next frame runs; after that the accessor answers none and the place
    // is free for a replacement.
    destroy(radio->gameObject());
    tw.frames(1);
    EXPECT_EQ(Radio::Instance(), nullptr);
    auto* replacement = place<Radio>("replacement");
    tw.frames(1);
    EXPECT_EQ(Radio::Instance(), replacement);
    EXPECT_EQ(replacement->enabledHooks, 1);
}

TEST(SceneSingletonTest, CreatesOneHiddenHolderWhenTheSceneHasNone) {
    TestWorld tw;
    auto* board = Board::Instance();
    ASSERT_NE(board, nullptr);
    // HideAndDontSave is cast because hideFlags returns a plain unsigned number.
    EXPECT_EQ(board->gameObject()->hideFlags(), static_cast<unsigned>(HideAndDontSave));
    EXPECT_EQ(board->gameObject()->getComponents<Board>().size(), 1u);
    EXPECT_EQ(Board::Instance(), board);
    EXPECT_EQ(objectCount(), 1);
    // the holder does not survive a scene load; the next read makes a new one
    SceneManager::registerScene("Next", [] {});
    ASSERT_TRUE(SceneManager::loadSceneNow("Next"));
    auto* again = Board::Instance();
    // Checked only against null, since a new holder could be given the old one's address. The
    // object count of 1 shows that the old holder is gone.
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(objectCount(), 1);
}

TEST(SceneSingletonTest, WithTwoInTheSceneLogsOnceAndKeepsTheFirstUntilItIsDestroyed) {
    TestWorld tw;
    auto* first = place<Board>("first");
    auto* second = place<Board>("second");
    EXPECT_EQ(Board::Instance(), first);
    // The second read must give the same answer without repeating the message, which the count of
    // 1 below confirms.
    EXPECT_EQ(Board::Instance(), first);
    EXPECT_EQ(tw.log().count("There is more than one Board in the scene."), 1);
    destroy(first->gameObject());
    tw.frames(1);
    // With one Board left, the accessor moves on to it: no new holder is created and the message
    // is not logged again.
    EXPECT_EQ(Board::Instance(), second);
    EXPECT_EQ(tw.log().count("There is more than one Board in the scene."), 1);
    EXPECT_EQ(objectCount(), 1);
}

TEST(PersistentSceneSingletonTest, FirstCreatedSurvivesAndALaterSceneCopyDestroysItself) {
    TestWorld tw;
    SceneManager::registerScene("Consent", [] { place<Recorder>("recorder"); });
    SceneManager::registerScene("Menu", [] { place<Recorder>("recorder"); });
    SceneManager::setBuildList({"Consent", "Menu"});
    // Reading before any copy exists answers none; unlike SceneSingleton, this base does not
    // create a holder.
    EXPECT_EQ(Recorder::Instance(), nullptr);
    ASSERT_TRUE(SceneManager::loadSceneNow("Consent"));
    auto* recorder = Recorder::Instance();
    ASSERT_NE(recorder, nullptr);
    EXPECT_TRUE(recorder->ready);
    // The Menu scene places a second Recorder. The first has moved to the persistent scene, so it
    // outlives the load and the copy must go.
    ASSERT_TRUE(SceneManager::loadSceneNow("Menu"));
    tw.frames(1);
    EXPECT_EQ(Recorder::Instance(), recorder);
    EXPECT_EQ(findObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(recorder->gameObject()->sceneHandle(), SceneManager::persistentScene().handle);
}

TEST(PersistentSceneSingletonTest, InactiveCopyRegistersWhenItIsFirstActivated) {
    TestWorld tw;
    auto* holder = GameObject::create("holder");
    holder->setActive(false);
    holder->addComponent<Recorder>();
    // An inactive object has not run awake yet, and registration happens there.
    EXPECT_EQ(Recorder::Instance(), nullptr) << "creation waits for the object to become active";
    holder->setActive(true);
    EXPECT_NE(Recorder::Instance(), nullptr);
}

TEST(ExpiringSingletonTest, FindsOrCreatesItsInstance) {
    {
        TestWorld tw;
        auto* depot = Depot::Instance();
        ASSERT_NE(depot, nullptr);
        EXPECT_EQ(depot->gameObject()->name(), "(singleton) sample::Depot");
        EXPECT_EQ(Depot::Instance(), depot);
        // Creating the holder logs nothing; the "[Singleton]" line is for an instance found in the
        // scene, as the next block shows.
        EXPECT_FALSE(tw.log().containsFragment("[Singleton]"));
        // a read from inside the creation of a holder's component does not lock itself out
        auto* yard = Yard::Instance();
        ASSERT_NE(yard, nullptr);
        // The read inside awake got the very instance being built, so the nested call neither
        // failed nor made a second one.
        EXPECT_EQ(yard->seenFromAwake, yard);
        EXPECT_EQ(Yard::Instance(), yard);
    }
    {
        TestWorld tw;
        auto* placed = place<Depot>("depot in scene");
        EXPECT_EQ(Depot::Instance(), placed);
        EXPECT_EQ(tw.log().count("[Singleton] Using instance already created: depot in scene"), 1);
    }
    {
        TestWorld tw;
        auto* first = place<Depot>("a");
        place<Depot>("b");
        // With two in the scene the first placed is answered, and both objects are left in place.
        EXPECT_EQ(Depot::Instance(), first);
        EXPECT_FALSE(tw.log().containsFragment("[Singleton]")) << "two found: no line";
        EXPECT_EQ(objectCount(), 2);
    }
}

TEST(ExpiringSingletonTest, DestroyingAnyInstanceExpiresTheAccessorForTheRun) {
    TestWorld tw;
    auto* kept = place<Depot>("kept");
    auto* gone = place<Depot>("gone");
    EXPECT_EQ(Depot::Instance(), kept);
    // The destroyed copy is not the one being answered, yet it expires the accessor although
    // "kept" is still alive.
    destroy(gone->gameObject());
    tw.frames(1);
    EXPECT_EQ(Depot::Instance(), nullptr);
    EXPECT_EQ(objectCount(), 2 - 1) << "nothing is created once expired";
}

TEST(CustomUtliityTest, SetLocalPositionPlacesRelativeToTheParent) {
    TestWorld tw;
    auto* parent = GameObject::create("stand");
    // The stand is turned 90 degrees about y, so its local z axis points along world x. Local (0,
    // 0, 1) therefore lands at world (11, 0, 0).
    parent->transform()->setPosition({10, 0, 0});
    parent->transform()->setEulerAngles({0, 90, 0});
    auto* model = GameObject::create("model");
    model->transform()->setParent(parent->transform());
    // A stray starting position, so the checks fail if the helper adds to the old place instead of
    // replacing it.
    model->transform()->setPosition({3, 4, 5});
    game::CustomUtliity::SetLocalPosition(model, {0, 0, 1}, {0, 0, 0});
    const glm::vec3 world = model->transform()->position();
    EXPECT_NEAR(world.x, 11, 1e-4);
    EXPECT_NEAR(world.y, 0, 1e-4);
    EXPECT_NEAR(world.z, 0, 1e-4);
    // The local angle is 0 although the model is turned 90 degrees in the world, which shows that
    // the rotation is relative too.
    const glm::vec3 local = model->transform()->localEulerAngles();
    EXPECT_NEAR(local.y, 0, 1e-3);
    game::CustomUtliity::SetLocalPosition(model, {0, 0, 0}, {0, 45, 0});
    // 90 degrees from the stand plus 45 of its own gives 135.
    EXPECT_NEAR(model->transform()->eulerAngles().y, 135, 1e-3);
}

} // namespace
