/*
 * Puts soldiers and civilians into a small generated city and lets them run on its navigation
 * mesh. Soldiers are checked for their wiring, numbering and reaction to damage sent by object
 * name; civilians for walking their routes until they are shot. Both need the city that SetUp
 * loads, since spawn points and sidewalks come from its layout.
 */
#include <gtest/gtest.h>

#include "content/city/City.h"
#include "content/opponents/Opponents.h"
#include "content/opponents/SidewalkWalker.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/testing/TestWorld.h"
#include "game/ai/CivilianAiController.h"
#include "game/ai/HumanoidAi.h"

using namespace engine;
using content::city::City;

namespace {

// The city is cut down to three by three blocks with props, ramps, harbour and decorations off,
// leaving little besides the streets the characters move on.
class OpponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::registerScene("SmallCity", [] {
            content::city::CitySettings s;
            s.blocksX = s.blocksZ = 3;
            s.props = 0;
            s.ramps = 0;
            s.harbour = false;
            s.decorations = false;
            content::city::buildCity(s);
        });
        ASSERT_TRUE(SceneManager::loadSceneNow("SmallCity"));
    }
    // Reads the city of the active scene, so it may be called only after SetUp has loaded one.
    const content::city::CityLayout& layout() { return City::find()->layout(); }
    engine::testing::TestWorld tw{{.dataDir = IP_ASSETS_DIR}};
};

} // namespace

TEST_F(OpponentsTest, SoldiersAreNumberedTaggedArmedAndAnswerDamageByName) {
    // Copied by value, so the position does not depend on the layout it was taken from.
    const glm::vec3 street = layout().pointSet(content::city::CitySets::playerSpawns).front();
    std::vector<GameObject*> soldiers;
    for (int k = 0; k < 3; ++k)
        soldiers.push_back(
            instantiate(content::opponents::soldierTemplate(k), street + glm::vec3(k * 3.f, 0, 8)));
    tw.frames(2);
    for (int k = 0; k < 3; ++k) {
        GameObject* s = soldiers[static_cast<std::size_t>(k)];
        // Numbers start at 1, so the soldier made with k = 0 is "Enemy1".
        EXPECT_EQ(s->name(), "Enemy" + std::to_string(k + 1));
        EXPECT_TRUE(s->compareTag("Enemy"));
        auto* ai = s->getComponent<game::HumanoidAi>();
        ASSERT_NE(ai, nullptr);
        EXPECT_TRUE(ai->head && ai->bullet.valid() && ai->animMechanim && ai->audS) << s->name();
        // The two lists must be equally long, giving each bullet spawn point its own flash.
        EXPECT_EQ(ai->muzzleFlash.size(), ai->bulletSpwnPoint.size());
        EXPECT_TRUE(ai->agent && ai->agent->isOnNavMesh()) << s->name();
        EXPECT_EQ(ai->currentHealth, ai->totalHealth);
    }
    for (const auto& line : tw.log().lines())
        EXPECT_EQ(line.text.find("HumanoidRig"), std::string::npos)
            << "the models carry every limb: " << line.text;

    // what an automation script does: send Enemy2 TakeDamage 1000
    GameObject::find("Enemy2")->sendMessage("TakeDamage", 1000);
    EXPECT_TRUE(soldiers[1]->getComponent<game::HumanoidAi>()->isDead);
    EXPECT_FALSE(soldiers[0]->getComponent<game::HumanoidAi>()->isDead);
    tw.advance(3.2);
    // The dead soldier is switched off, not removed, by this time, so the pointer can still be
    // asked.
    EXPECT_FALSE(soldiers[1]->activeSelf());

    // Here the caller gives the number, and the name follows it instead of the running count.
    GameObject* named = content::opponents::spawnSoldier(content::opponents::soldierTemplate(0), 7, street);
    EXPECT_EQ(named->name(), "Enemy7");
    // a new scene counts from 1 again
    SceneManager::loadSceneNow("SmallCity");
    // Template 1 produced "Enemy2" earlier and gives "Enemy1" now, so the name comes from the
    // count within the scene and not from the template's index.
    EXPECT_EQ(instantiate(content::opponents::soldierTemplate(1))->name(), "Enemy1");
}

TEST_F(OpponentsTest, CiviliansWalkTheSidewalksUntilTheyAreShot) {
    const auto people = content::opponents::spawnCivilians(*City::find(), 6);
    ASSERT_EQ(people.size(), 6u);
    std::vector<glm::vec3> from;
    for (auto* p : people)
        from.push_back(p->transform()->position());
    // 600 steps of 1/30 s, enough for a walker to reach a route point and set off again.
    tw.advance(20.0, 1.0 / 30);
    int walking = 0;
    for (std::size_t k = 0; k < people.size(); ++k) {
        GameObject* p = people[k];
        EXPECT_EQ(p->name(), "Civilian" + std::to_string(k + 1));
        EXPECT_TRUE(p->getComponent<NavMeshAgent>()->isOnNavMesh());
        // Measures the straight line from the start, not the length of the path walked.
        EXPECT_GT(glm::length(p->transform()->position() - from[k]), 3.f) << p->name();
        walking += p->getComponent<Animator>()->getBool("walk") ? 1 : 0;
    }
    EXPECT_GE(walking, 4) << "only a few rest at a time";
    // route points lie some 20 m apart: most have reached one and walk on to the next
    int arrived = 0;
    for (auto* p : people)
        arrived += p->getComponent<content::opponents::SidewalkWalker>()->arrivals() > 0 ? 1 : 0;
    EXPECT_GE(arrived, 4);
    // shot dead: it stops where it fell
    people[0]->sendMessage("TakeDamage", 100);
    // The first second lets the fall finish; only then is the position taken that must hold for
    // two more.
    tw.advance(1.0, 1.0 / 30);
    const glm::vec3 fallen = people[0]->transform()->position();
    tw.advance(2.0, 1.0 / 30);
    EXPECT_LT(glm::length(people[0]->transform()->position() - fallen), 0.1f);
    EXPECT_TRUE(people[0]->getComponent<game::CivilianAiController>()->isDeadNow());
}
