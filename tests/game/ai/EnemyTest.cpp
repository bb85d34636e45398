/*
 * Checks the shared soldier behaviour: its firing cycle, whom its shots hurt, its death and its
 * set-up. The test soldier calls Attack() on every frame its trigger is set, or a test calls it
 * directly; each muzzle casts a line, and what that line meets decides whether damage and tracers
 * follow. Results are read from the target's damage log or health, the tracers in the scene and
 * the log lines. A frame must pass before the first attack, since the soldier sets itself up in
 * start().
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Text.h"
#include "game/gameplay/CustomBulletScript.h"
#include "game/gameplay/PlayerHealthBike.h"
#include "game/ui_framework/ZunMessagingCanvas.h"
#include "game/ui_framework/ZunMessagingSystem.h"
#include "kits/shooter/ThirdPersonController.h"
#include "tests/game/ai/AiFixtures.h"
#include "tests/game/gameplay/GameplayFixtures.h"
#include "tests/kits/KitFixtures.h"

using namespace engine;
using ai_test::DamageLog;
using ai_test::soldierAt;
using ai_test::standingBody;
using gameplay_test::countLines;

namespace {

Prefab tracer() {
    return Prefab("tracer", [] {
        auto* go = GameObject::create("tracer");
        go->addComponent<game::CustomBulletScript>();
        return go;
    });
}

int tracers() {
    return static_cast<int>(findObjectsOfType<game::CustomBulletScript>().size());
}

// Panels showing `heading` right now.
int panelsShowing(game::ZunMessagingSystem* sys, const std::string& heading) {
    int n = 0;
    // A panel counts only while active; the null checks come first so that an entry without a
    // panel or heading is passed over.
    for (auto& [name, panel] : sys->ZUNUIPanelDictionary)
        if (panel && panel->gameObject()->activeSelf() && panel->headingText &&
            panel->headingText->text() == heading)
            ++n;
    return n;
}

struct EnemyTest : ::testing::Test {
    engine::testing::TestWorld tw;
    void SetUp() override { kits_test::ground(); }
};

} // namespace

TEST_F(EnemyTest, FiresOncePerTwoFireRatesHoweverOftenItIsToldTo) {
    // a bike-like target: no walking character, so each hit arrives as "ApplyDamage"
    auto* bike = standingBody("Bike", {0, 0, 12}, "Player");
    auto* got = bike->addComponent<DamageLog>();
    auto* s = soldierAt({0, 0, 0}, bike->transform());
    s->damage = 4;
    s->bullet = tracer();
    tw.frames(1);
    // From here update() calls Attack() each frame, yet 3 s yield three shots: calls during a
    // running cycle add none.
    s->trigger = true;
    tw.advance(3.0);
    EXPECT_EQ(s->shotsFired(), 3);
    EXPECT_EQ(got->applied, (std::vector<int>{4, 4, 4}));
    EXPECT_EQ(countLines(tw, "EnemyClass4"), 3);
    // the muzzle shows during the first half of a cycle only
    s->trigger = false;
    tw.advance(1.0);
    EXPECT_FALSE(s->muzzleFlash[0]->gameObject()->activeSelf());
    EXPECT_FALSE(s->shooting());
}

TEST_F(EnemyTest, TwoMuzzlesCastTwoLinesAndTheWalkingCharacterTakesTheRecordTwice) {
    auto* robot = GameObject::create("Robot");
    robot->setTag("Player");
    robot->transform()->setPosition({0, 0, 10});
    auto* walker = robot->addComponent<kits::shooter::ThirdPersonController>();
    walker->currentHealth = walker->maxHealth = 100;
    auto* s = soldierAt({0, 0, 0}, robot->transform(), {{-0.3f, 1.4f, 0.6f}, {0.3f, 1.4f, 0.6f}});
    s->damage = 7;
    s->bullet = tracer();
    tw.frames(2);
    s->Attack();
    // Both lines hit at once, inside Attack(): 100 - 2 * 7 = 86.
    EXPECT_FLOAT_EQ(walker->currentHealth, 86.f);
    EXPECT_EQ(countLines(tw, "EnemyClass7"), 0) << "the character's intake, not the by-name message";
    // each line that hit sends a tracer from every muzzle, flying at what was hit
    EXPECT_EQ(tracers(), 4);
    for (auto* b : findObjectsOfType<game::CustomBulletScript>())
        EXPECT_EQ(b->target.get(), robot->transform());
    tw.advance(1.0);
    EXPECT_EQ(tracers(), 0) << "tracers are gone within 0.8 s";
}

TEST_F(EnemyTest, OnlyHitsOnThePlayerOrAVehicleDoDamage) {
    struct Case {
        const char* blocker; // tag of what stands in the line, "" for a clear line
        int playerDamage;
        int vehicleLoss;
        int bullets;
    };
    for (const Case c : {Case{"", 5, 0, 1}, Case{"Untagged", 0, 0, 0}, Case{"Vehicle", 0, 5, 0}}) {
        // SetUp ran once for the whole test, so each case clears the world and lays its own
        // ground.
        tw.restart();
        kits_test::ground();
        auto* player = standingBody("Bike", {0, 0, 12}, "Player");
        auto* got = player->addComponent<DamageLog>();
        game::PlayerHealthBike* car = nullptr;
        if (*c.blocker) {
            auto* wall = kits_test::staticBox("blocker", {0, 1.5f, 6}, {4, 3, 0.5f});
            wall->setTag(c.blocker);
            // Even the Untagged wall gets this component, and it must keep its 100: the tag
            // decides the damage, not the presence of vehicle health.
            car = wall->addComponent<game::PlayerHealthBike>();
        }
        auto* s = soldierAt({0, 0, 0}, player->transform());
        s->damage = 5;
        s->bullet = tracer();
        tw.frames(1);
        s->Attack();
        // An empty log stands for no damage; calling front() on it would be undefined.
        const int dealt = got->applied.empty() ? 0 : got->applied.front();
        EXPECT_EQ(dealt, c.playerDamage) << c.blocker;
        if (car) {
            EXPECT_FLOAT_EQ(car->currentHealth, 100.f - static_cast<float>(c.vehicleLoss)) << c.blocker;
        }
        EXPECT_EQ(tracers(), c.bullets) << c.blocker;
    }
}

TEST_F(EnemyTest, DiesOnceShowingTheMessageAndReportingTheKill) {
    ui::Canvas::setScreenSize({1280, 720});
    auto* messages =
        instantiate(game::ZunMessagingCanvas::prefab())->getComponent<game::ZunMessagingSystem>();
    auto* level = ai_test::killCounter(3);
    auto* s = soldierAt({0, 0, 0}, nullptr);
    tw.frames(1);
    s->currentHealth = 5;
    // Dead() checks the health itself, so at 5 the call does nothing.
    s->Dead();
    EXPECT_FALSE(s->isDead) << "health left";
    s->currentHealth = 0;
    s->Dead();
    // The repeat must change nothing: the counter goes from 3 to 2, not to 1, and a single panel
    // shows.
    s->Dead();
    EXPECT_TRUE(s->isDead);
    EXPECT_EQ(level->remaningEnemies, 2);
    tw.frames(1);
    EXPECT_EQ(panelsShowing(messages, "Enemy Killed!"), 1);
    // This step ends just short of 3 s after the death, and the next one just past it.
    tw.advance(2.9);
    EXPECT_TRUE(s->gameObject()->activeSelf());
    tw.advance(0.2);
    EXPECT_FALSE(s->gameObject()->activeSelf()) << "deactivated, not destroyed";
    EXPECT_TRUE(s->isAlive());
}

TEST_F(EnemyTest, DeathWithoutMessagesOrLevelFlowStillEndsTheSoldier) {
    // No messaging canvas exists in either pass, and the second also lacks the level handler, so
    // Dead() must cope with both being absent.
    for (bool withLevel : {true, false}) {
        tw.restart();
        game::GamePlayHandler* level = withLevel ? ai_test::killCounter(1) : nullptr;
        auto* s = soldierAt({0, 0, 0}, nullptr);
        tw.frames(1);
        s->currentHealth = 0;
        s->Dead();
        if (level) {
            EXPECT_EQ(level->remaningEnemies, 0);
        }
        tw.advance(3.1);
        EXPECT_FALSE(s->gameObject()->activeSelf()) << withLevel;
    }
}

TEST_F(EnemyTest, SetUpReportsWhatIsMissingAndABareBodyOnlySaysHere) {
    auto* go = GameObject::create("Enemy9");
    auto* bare = go->addComponent<game::Enemy>();
    auto* s = soldierAt({0, 0, 0}, nullptr);
    // Changed before the frame that runs start(), so set-up looks for the Animator that this body
    // lacks.
    s->animType = game::AnimationType::Humanoid;
    tw.frames(1);
    // The log holds the lines of both bodies, so a count of one shows that they do not both say
    // it.
    EXPECT_EQ(countLines(tw, "Here"), 1);
    EXPECT_EQ(countLines(tw, "Animator component not found on the gameobject"), 1);
    EXPECT_EQ(countLines(tw, "NavMeshAgentComponentNotFound"), 1);
    EXPECT_EQ(s->currentHealth, 100);
    EXPECT_EQ(bare->currentHealth, 0) << "a bare body is not set up";
    // no target: no cycle starts
    s->Attack();
    EXPECT_FALSE(s->shooting());
}

// With a spread, shots scatter more the further the mark: close in nearly every shot lands, far out many
// fly past; without one every shot hits.
TEST_F(EnemyTest, ASpreadScattersShotsMoreWithDistance) {
    struct Case {
        float spread, distance;
        float fewest, most; // share of the shots that hit
    };
    for (const Case c :
         {Case{0.f, 40.f, 1.f, 1.f}, Case{0.35f, 5.f, 0.9f, 1.f}, Case{0.35f, 40.f, 0.05f, 0.6f}}) {
        SCOPED_TRACE(std::to_string(c.spread) + " at " + std::to_string(c.distance));
        tw.restart();
        kits_test::ground();
        auto* bike = standingBody("Bike", {0, 0, c.distance}, "Player");
        auto* got = bike->addComponent<DamageLog>();
        auto* s = soldierAt({0, 0, 0}, bike->transform());
        s->aimSpread = c.spread;
        // A cycle lasts two fire rates, 0.1 s here, so 4 s give roughly 40 shots, enough for a
        // share to mean something.
        s->fireRate = 0.05f;
        tw.frames(1);
        s->trigger = true;
        tw.advance(4.0);
        s->trigger = false;
        // Guards the division below as well: a soldier that never fired ends the test here instead
        // of dividing by zero.
        ASSERT_GE(s->shotsFired(), 20);
        // One muzzle sends one line a shot, so each entry is one hit; 12 entries from 40 shots
        // make 0.3, inside the 0.05 to 0.6 allowed at 40 m.
        const float share = static_cast<float>(got->applied.size()) / static_cast<float>(s->shotsFired());
        EXPECT_GE(share, c.fewest);
        EXPECT_LE(share, c.most);
    }
}
