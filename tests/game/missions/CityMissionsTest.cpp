/*
 * Runs the city's missions from the choice of one to its end. MegaMissionManager picks a manager
 * by kind or by chain, the MissionManager draws a SemiMission from one of its two lists, and that
 * mission takes opponents from the EnemyContainer and checks on them until they are gone or
 * something outside completes it. Used opponents pass through the container's garbageCollector,
 * while traffic cars are borrowed and must survive. The tests fake a defeat by switching objects
 * off, then wait slightly over three seconds for the next check. Later tests add the markers, goal
 * points, countdown and arrow that act on a running mission.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/ai/EnemyContainer.h"
#include "game/gameplay/TimeManager.h"
#include "game/gameplay/TimeScript.h"
#include "game/missions/ArrowScript.h"
#include "game/missions/CapturePoint.h"
#include "game/missions/MegaMissionManager.h"
#include "game/missions/MissionManager.h"
#include "game/missions/MissionMarker.h"
#include "game/missions/MissionTimeLimit.h"
#include "game/missions/ObjectiveManager.h"
#include "game/missions/ReachPoint.h"
#include "game/missions/SemiMission.h"
#include "game/ui_framework/ZUNUIPanel.h"
#include "game/ui_framework/ZunMessagingCanvas.h"
#include "game/ui_framework/ZunMessagingSystem.h"
#include "kits/vehicles/AiCarDriver.h"
#include "tests/game/gameplay/GameplayFixtures.h"

using namespace engine;
using engine::testing::TestWorld;
using gameplay_test::countLines;

namespace {

// A soldier template: a bare object, counted so a test can tell copies apart.
Prefab soldierTemplate() {
    return Prefab("Soldier", [] { return GameObject::create("Soldier"); });
}

// A city with an enemy container, the mission managers and `points` spawn points.
struct City {
    game::EnemyContainer* container = nullptr;
    game::MegaMissionManager* mega = nullptr;
    std::vector<Ref<Transform>> points;

    // Points lie 10 m apart along x, so the x coordinate alone identifies a point. The container
    // starts without traffic cars or reach targets; a test that needs a chase or a reach mission
    // adds them first.
    explicit City(int pointCount = 6) {
        auto* root = GameObject::create("Missions");
        container = root->addComponent<game::EnemyContainer>();
        container->enemies.push_back(soldierTemplate());
        container->civilians.push_back(Prefab("Civilian", [] { return GameObject::create("Civilian"); }));
        mega = root->addComponent<game::MegaMissionManager>();
        mega->objectiveStartShooting = {"Clear the street."};
        mega->objectiveStartCarChase = {"Stop that car."};
        mega->objectiveEnd = {"Well done."};
        for (int i = 0; i < pointCount; ++i) {
            auto* p = GameObject::create("Spawn" + std::to_string(i));
            p->transform()->setPosition({static_cast<float>(i) * 10.f, 0, 0});
            points.push_back(p->transform());
        }
    }

    // The mission gets its own copy of the point list, so a test can narrow one mission's points
    // without touching the others.
    game::SemiMission* mission(const std::string& name, int opponents = 5) const {
        auto* m = GameObject::create(name)->addComponent<game::SemiMission>();
        m->position = points;
        m->totalEnemiesToSpawn = opponents;
        return m;
    }

    // Fills the manager's two lists and registers it with the mega manager. Passing the same
    // mission in both lists makes the outcome independent of which list has its turn.
    game::MissionManager* manager(game::MissionName kind, std::vector<game::SemiMission*> first,
                                  std::vector<game::SemiMission*> second) {
        auto* m = GameObject::create("Manager " + game::missionNameText(kind))
                      ->addComponent<game::MissionManager>();
        m->missionName = kind;
        for (auto* s : first)
            m->semiMission.push_back(s);
        for (auto* s : second)
            m->portMission.push_back(s);
        mega->missions.push_back(m);
        return m;
    }
};

// The live text of the progress panel on the right edge.
std::string progressText() {
    auto* panel = game::ZunMessagingSystem::Instance()->registeredPanel("EdgeMessageRight");
    // An empty answer covers a missing panel, a hidden one and one without a heading, so a test
    // can ask for "nothing shown" without caring which applies.
    return panel && panel->gameObject()->activeSelf() && panel->headingText ? panel->headingText->text() : "";
}

// Needs a live TestWorld. The frame lets the canvas register its panels before a mission tries to
// write to them; tests that skip this run with no messaging at all.
void buildMessaging(TestWorld& tw) {
    ui::Canvas::setScreenSize({1280, 720});
    instantiate(game::ZunMessagingCanvas::prefab());
    tw.frames(1);
}

} // namespace

TEST(MissionManagerTest, StartsAlternateBetweenTheListsAndNeverRepeatTheSlotDrawnLast) {
    TestWorld tw;
    City city;
    auto* a0 = city.mission("a0");
    auto* a1 = city.mission("a1");
    auto* b0 = city.mission("b0");
    auto* b1 = city.mission("b1");
    auto* m = city.manager(game::MissionName::Enemies, {a0, a1}, {b0, b1});
    tw.frames(1);
    EXPECT_EQ(m->totalSubMissions, 2);
    // The slot drawn last is shared by both lists. With two slots, barring the last one leaves a
    // single choice, which makes the random draw predictable: 0 forces 1, then 1 forces 0 in the
    // other list, and so on.
    m->previousCity = 0; // so the first draw from the first list must be its slot 1
    std::vector<game::SemiMission*> started;
    for (int n = 0; n < 4; ++n) {
        m->StartMissionCaller([] {});
        ASSERT_TRUE(m->currentMission);
        started.push_back(m->currentMission.get());
        // Each mission must be finished before the next start, since a manager with a running
        // mission refuses another.
        m->currentMission->OnCompleteCurrentMission();
        EXPECT_FALSE(m->isActive);
    }
    // first, second, first, second list; slots 1, 0, 1, 0
    EXPECT_EQ(started, (std::vector<game::SemiMission*>{a1, b0, a1, b0}));
}

TEST(MissionManagerTest, ShortListsAnswerWhatTheyHoldAndABusyManagerRefusesAStart) {
    TestWorld tw;
    City city;
    auto* only = city.mission("only");
    auto* m = city.manager(game::MissionName::Enemies, {only}, {});
    tw.frames(1);
    // a list of one answers its entry every time
    EXPECT_EQ(m->UniqueRandomInt(0, 1), 0);
    EXPECT_EQ(m->UniqueRandomInt(0, 1), 0);
    EXPECT_EQ(m->UniqueRandomInt(0, 0), -1);
    m->StartMissionCaller([] {});
    EXPECT_EQ(m->currentMission.get(), only);
    // busy: a direct draw is refused with the running mission's kind
    m->StartRandomMission();
    EXPECT_EQ(countLines(tw, "already mission activeEnemies"), 1);
    only->OnCompleteCurrentMission();
    // the second list is empty: one line, nothing starts, and the next turn is the first list again
    tw.log().clear();
    // This turn belongs to the empty second list. It still counts as a turn, which is why the
    // following call reaches the first list and starts its mission.
    m->StartMissionCaller([] {});
    EXPECT_FALSE(m->isActive);
    EXPECT_EQ(tw.log().lines().size(), 1u);
    m->StartMissionCaller([] {});
    EXPECT_EQ(m->currentMission.get(), only);
    // a completion reported to an idle manager
    m->OnMissionFail();
    m->OnMissionComplete();
    EXPECT_EQ(countLines(tw, "No is active"), 1);
}

TEST(MegaMissionManagerTest, OneChainedMissionAtATimeWithLeftoversClearedAndAiCarsKept) {
    TestWorld tw;
    City city;
    auto* s = city.mission("street", 2);
    auto* c = city.mission("chase", 1);
    city.manager(game::MissionName::Enemies, {s}, {s});
    auto* chase = city.manager(game::MissionName::Chase, {c}, {c});
    auto* car = GameObject::create("TrafficCar");
    car->addComponent<kits::vehicles::AiCarDriver>();
    city.container->aiCars.push_back(car);
    tw.frames(1);

    int ended = 0;
    // No kind is given, so this is a chained start, the sort that sets hasMission and allows one
    // at a time.
    city.mega->StartMission([&] { ++ended; });
    ASSERT_TRUE(city.mega->hasMission);
    ASSERT_EQ(s->temp.size(), 2u);
    // a second chained start leaves the running one alone
    city.mega->StartMission([&] { ended += 100; });
    EXPECT_EQ(countLines(tw, "Already has a  mission"), 1);
    EXPECT_TRUE(s->isActive);
    EXPECT_EQ(s->temp.size(), 2u);

    // a chase runs beside the chain, and its completion ends the chain too
    city.mega->StartMission(nullptr, std::string("Chase"));
    EXPECT_EQ(chase->currentMission.get(), c);
    EXPECT_EQ(c->temp.front().get(), car);
    car->setActive(false);
    tw.advance(3.1);
    EXPECT_FALSE(c->isActive);
    EXPECT_FALSE(city.mega->hasMission);
    // The chase was given no callback of its own; the count rises because its completion ends the
    // chain and calls the chain's callback.
    EXPECT_EQ(ended, 1);

    // the street mission is still running; its soldiers fall and it completes
    Ref<GameObject> soldier0 = s->temp[0];
    Ref<GameObject> soldier1 = s->temp[1];
    soldier0->setActive(false);
    soldier1->setActive(false);
    tw.advance(3.1);
    EXPECT_FALSE(s->isActive);
    EXPECT_EQ(city.container->garbageCollector.size(), 3u); // the car and both soldiers
    // the next chained start clears the leftovers; the AI car stays in the city
    city.mega->StartMission([&] { ++ended; });
    EXPECT_TRUE(city.mega->hasMission);
    tw.frames(1);
    EXPECT_FALSE(soldier0);
    EXPECT_FALSE(soldier1);
    EXPECT_TRUE(Ref<GameObject>(car));
    EXPECT_TRUE(city.container->garbageCollector.empty());
}

TEST(SemiMissionTest, EnemiesProgressCountsUpAndCompletesWhenTheLastOneIsGone) {
    TestWorld tw;
    buildMessaging(tw);
    City city;
    auto* m = city.mission("street", 5);
    tw.frames(1);
    int done = 0;
    m->StartMission([&] { ++done; }, std::string("Enemies"));
    ASSERT_EQ(m->temp.size(), 5u);
    // five distinct spawn points
    std::vector<float> xs;
    for (const auto& o : m->temp) {
        EXPECT_TRUE(o->activeSelf());
        xs.push_back(o->transform()->position().x);
    }
    std::sort(xs.begin(), xs.end());
    // Once sorted, equal positions would be neighbours, and unique would return something short of
    // the end. Getting the end back means that no point was used twice.
    EXPECT_EQ(std::unique(xs.begin(), xs.end()), xs.end());

    tw.advance(3.05);
    EXPECT_EQ(progressText(), "Enemies Destroyed 0/5");
    // The two ways an opponent can vanish, destroyed and switched off, both count as defeated: 2
    // of 5.
    destroy(m->temp[0].get());
    m->temp[1]->setActive(false);
    tw.advance(3.0);
    EXPECT_EQ(progressText(), "Enemies Destroyed 2/5");
    EXPECT_EQ(done, 0);
    // Defeated opponents keep their places in temp until the mission ends, so skipping two entries
    // leaves exactly the three still standing.
    std::vector<Ref<GameObject>> rest(m->temp.begin() + 2, m->temp.end());
    for (auto& o : rest)
        o->setActive(false);
    tw.advance(3.0);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(m->isActive);
    EXPECT_TRUE(m->temp.empty());
    // Five spawned less the one already destroyed leaves four to hand over for clearing.
    EXPECT_EQ(city.container->garbageCollector.size(), 4u); // the destroyed one is gone for good
    // The repeating check has to be cancelled with the mission, or it would go on running against
    // an empty list.
    EXPECT_FALSE(m->isInvoking("StartChecking"));
    // the last reading goes with the right edge, cleared for the debriefing
    tw.frames(1);
    EXPECT_EQ(progressText(), "Enemies Destroyed 5/5");
    tw.advance(1.0);
    EXPECT_EQ(progressText(), "");
}

// The briefing reads clear of the progress: the right edge waits until the mission's briefing is closed.
TEST(SemiMissionTest, TheProgressWaitsForTheBriefingToBeClosed) {
    TestWorld tw;
    buildMessaging(tw);
    City city;
    auto* objective = GameObject::create("ObjectiveManager")->addComponent<game::ObjectiveManager>();
    objective->txt = GameObject::create("txt")->addComponent<ui::Text>();
    objective->missionStatement = GameObject::create("missionStatement")->addComponent<ui::Text>();
    objective->panel = GameObject::create("panel");
    auto* m = city.mission("street", 2);
    // A start heading gives the mission a briefing to show, so the objective panel opens as soon
    // as the mission starts.
    m->startHeading = "MARKET RAID";
    tw.frames(1);
    m->StartMission([] {}, std::string("Enemies"));
    ASSERT_TRUE(objective->shown());
    // The first check falls due in this wait, yet the progress stays empty because the briefing is
    // still open.
    tw.advance(3.05);
    EXPECT_EQ(progressText(), "");
    objective->OnOkayClick();
    tw.advance(3.0);
    EXPECT_EQ(progressText(), "Enemies Destroyed 0/2");
    // another panel (a level's debriefing left open) does not hold it back
    objective->StartText("Well done.", "MISSION ACCOMPLISHED");
    m->temp[0]->setActive(false);
    tw.advance(3.0);
    EXPECT_EQ(progressText(), "Enemies Destroyed 1/2");
}

TEST(SemiMissionTest, AChaseFollowsTheFirstVehicleStillThereAndEndsWhenAllAreGone) {
    TestWorld tw;
    buildMessaging(tw);
    City city(3);
    auto* player = GameObject::create("Robot");
    player->setTag("Player");
    std::vector<GameObject*> cars;
    for (int i = 0; i < 3; ++i) {
        cars.push_back(GameObject::create("Car" + std::to_string(i)));
        city.container->aiCars.push_back(cars.back());
    }
    auto* m = city.mission("chase", 3);
    tw.frames(1);
    int done = 0;
    m->StartMission([&] { ++done; }, std::string("Chase"));
    ASSERT_EQ(m->temp.size(), 3u);
    GameObject* first = m->temp[0].get();
    // The player stands at the origin, so 124 along z should read as 124 m.
    first->transform()->setPosition({0, 0, 124});
    // a vehicle other than the first one goes first: the distance still reads the first
    for (auto& o : m->temp)
        if (o.get() != first) {
            o->setActive(false);
            break;
        }
    tw.advance(3.05);
    EXPECT_EQ(progressText(), "Enemy Distance 124m");
    for (auto& o : m->temp)
        o->setActive(false);
    tw.advance(3.0);
    EXPECT_EQ(done, 1);
    // the chase's cars go back to the city through the leftovers, not destroyed
    EXPECT_EQ(city.container->garbageCollector.size(), 3u);
    for (auto* car : cars)
        EXPECT_TRUE(Ref<GameObject>(car));
}

TEST(SemiMissionTest, FailClearsAndRestartsWithTheSameCompletionButKeepsChaseCars) {
    TestWorld tw;
    City city;
    auto* car = GameObject::create("TrafficCar");
    city.container->aiCars.push_back(car);
    auto* street = city.mission("street", 3);
    auto* chase = city.mission("chase", 1);
    tw.frames(1);
    int done = 0;
    // The callback has to outlast the failure: Fail starts the mission again by itself, and the
    // second run must report to this same callback.
    street->StartMission([&] { ++done; }, std::string("Enemies"));
    std::vector<Ref<GameObject>> first(street->temp.begin(), street->temp.end());
    street->Fail();
    // Destruction and the new start are given two frames. The old soldiers are tracked by Refs
    // copied earlier, as temp now holds a new set of three.
    tw.frames(2);
    for (auto& o : first)
        EXPECT_FALSE(o) << "a failed fight's soldiers are destroyed";
    ASSERT_TRUE(street->isActive);
    ASSERT_EQ(street->temp.size(), 3u) << "and the mission briefs and spawns again";
    for (auto& o : street->temp)
        o->setActive(false);
    tw.advance(3.1);
    // One call in all: the failed run reports nothing, and only the finished second run counts.
    EXPECT_EQ(done, 1) << "with the completion it was started with";

    chase->StartMission([] {}, std::string("Chase"));
    chase->Fail();
    tw.frames(2);
    EXPECT_TRUE(Ref<GameObject>(car)) << "a failed chase only drops its cars from the lists";
    // A failed chase does not pass its cars through the collector, unlike a completed one, which
    // hands them over.
    EXPECT_TRUE(city.container->garbageCollector.empty());
}

TEST(SemiMissionTest, OtherKindsHandTheirOpponentsOverAtTheFirstCheckAndWaitForOutsideCompletion) {
    TestWorld tw;
    City city;
    // Reach missions draw their opponents from chasePoint, which City leaves empty.
    city.container->chasePoint.push_back(Prefab("Target", [] { return GameObject::create("Target"); }));
    auto* reach = city.mission("reach", 2);
    tw.frames(1);
    int done = 0;
    reach->StartMission([&] { ++done; }, std::string("MissionReach"));
    EXPECT_EQ(reach->temp.size(), 2u);
    // For a fight an empty temp would mean victory. This kind gives its objects away at the first
    // check and stays active, so the check alone can never finish it.
    tw.advance(3.1);
    EXPECT_TRUE(reach->temp.empty());
    EXPECT_EQ(city.container->garbageCollector.size(), 2u);
    EXPECT_TRUE(reach->isActive);
    EXPECT_EQ(done, 0);
    // The first call from outside completes the mission. The second finds none running, so it only
    // logs a line and the callback count is left alone.
    reach->OnCompleteCurrentMission();
    EXPECT_EQ(done, 1);
    reach->OnCompleteCurrentMission();
    EXPECT_EQ(countLines(tw, "No Mission Defined"), 1);
    // A start with neither a callback nor a kind is turned down with a log line.
    reach->StartMission(nullptr);
    EXPECT_EQ(countLines(tw, "Please resend a try to resend a function"), 1);
}

TEST(SemiMissionTest, FewerSpawnPointsThanOpponentsUsesEachPointOnce) {
    TestWorld tw;
    City city(3);
    auto* m = city.mission("street", 5);
    tw.frames(1);
    tw.log().clear();
    // Five opponents are wanted but only three points exist. The mission prefers a smaller fight
    // to two soldiers on one spot, and spawnedCount reports the real number, 3.
    m->StartMission([] {}, std::string("Enemies"));
    EXPECT_EQ(m->temp.size(), 3u);
    EXPECT_EQ(m->spawnedCount(), 3);
    int warnings = 0;
    for (const auto& l : tw.log().lines())
        if (l.text.find("spawn points for 5 opponents") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);

    // a chase of two with one car in the traffic chases that car once
    city.container->aiCars.push_back(GameObject::create("TrafficCar"));
    auto* chase = city.mission("chase", 2);
    tw.frames(1);
    // The same limit for a chase comes from the traffic: two are wanted, one car exists, so one is
    // chased and the shortfall is logged.
    chase->StartMission([] {}, std::string("Chase"));
    EXPECT_EQ(chase->temp.size(), 1u);
    EXPECT_EQ(countLines(tw, "SemiMission: no other car of the traffic to chase; 1 of 2 spawned"), 1);
}

TEST(EnemyContainerTest, CopiesForFightsCarsForChasesAndNothingFromAnEmptyList) {
    TestWorld tw;
    City city;
    auto* car = GameObject::create("TrafficCar");
    city.container->aiCars.push_back(car);
    tw.frames(1);
    // Fight opponents are fresh copies, delivered switched off so the mission can place them
    // before they come alive.
    GameObject* a = city.container->SpawnEnemy("Enemies");
    GameObject* b = city.container->SpawnEnemy("Enemies");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_FALSE(a->activeSelf());
    // The container gives out the same car twice without complaint. Keeping a car from being
    // chased twice is left to the mission that asks.
    EXPECT_EQ(city.container->SpawnEnemy("Chase"), car);
    EXPECT_EQ(city.container->SpawnEnemy("Chase"), car);
    for (const char* kind : {"Civilians", ""})
        EXPECT_EQ(city.container->SpawnEnemy(kind)->name(), "Civilian");
    tw.log().clear();
    // The list for this kind is empty, so the caller gets null and one log line, and has to cope
    // with the null.
    EXPECT_EQ(city.container->SpawnEnemy("MissionReach"), nullptr);
    EXPECT_EQ(tw.log().lines().size(), 1u);
}

TEST(TimeManagerTest, CountdownsShowMinutesAndSecondsAndStopAtZero) {
    TestWorld tw;
    auto* clock = GameObject::create("timer");
    auto* label = GameObject::create("timerText")->addComponent<ui::Text>();
    auto* script = clock->addComponent<game::TimeScript>();
    script->timerText = label;
    auto* manager = GameObject::create("TimeManager")->addComponent<game::TimeManager>();
    manager->timer = clock;
    // Switched off first, so that StartTime is seen to turn the clock on.
    clock->setActive(false);
    tw.frames(1);
    manager->StartTime(90);
    EXPECT_TRUE(clock->activeSelf());
    // frame times a float holds exactly, so the seconds left are whole where the test reads them
    tw.advance(1.0, 0.25);
    EXPECT_EQ(label->text(), "1:29");
    // Half a second more than what is left, so a countdown that failed to stop would go below
    // zero.
    tw.advance(89.5, 0.25);
    EXPECT_EQ(label->text(), "0:0");
    EXPECT_TRUE(script->timeUp());
    // a second countdown runs from its own value
    manager->StartTime(10);
    tw.advance(0.5, 0.25);
    // 9.5 seconds remain and the fraction is dropped, giving 0:9. Seconds are not padded with a
    // zero, as 65.4 giving 1:5 shows again.
    EXPECT_EQ(label->text(), "0:9");
    manager->TurnOff();
    EXPECT_FALSE(clock->activeSelf());
    EXPECT_EQ(game::TimeScript::format(65.4f), "1:5");
}

TEST(SemiMissionTest, TheDeveloperKeysActOnlyWhenTurnedOn) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "turned on" : "off");
        TestWorld tw;
        City city;
        auto* m = city.mission("street", 2);
        tw.frames(1);
        // The switch is static and outlives a world, so each pass sets it explicitly instead of
        // relying on a default.
        game::SemiMission::setDeveloperKeys(on);
        int done = 0;
        m->StartMission([&] { ++done; }, std::string("Enemies"));
        Input::queue({InputEvent::Kind::KeyDown, KeyCode::K});
        tw.frames(1);
        // The release gets its own frame, so the press is seen as one complete stroke and the key
        // is not left held.
        Input::queue({InputEvent::Kind::KeyUp, KeyCode::K});
        tw.frames(1);
        // With the keys on, K completes the mission and calls its callback; with them off the same
        // stroke changes nothing.
        EXPECT_EQ(done, on ? 1 : 0);
        EXPECT_EQ(m->isActive, !on);
    }
}

TEST(MissionSceneTest, AMarkerStartsItsKindAndHidesItsBeaconWhileAMissionRuns) {
    TestWorld tw;
    kits_test::ground();
    City city;
    auto* street = city.mission("street", 2);
    city.manager(game::MissionName::Enemies, {street}, {street});
    auto* marker = GameObject::create("MissionMarker Enemies");
    marker->transform()->setPosition({0, 1, 20});
    auto* volume = marker->addComponent<BoxCollider>();
    volume->setSize({6, 3, 6});
    volume->setIsTrigger(true);
    auto* beacon = GameObject::create("beacon");
    beacon->transform()->setParent(marker->transform(), false);
    marker->addComponent<game::MissionMarker>()->missionType = "Enemies";
    auto* rider = GameObject::create("Bike");
    rider->setTag("Player");
    rider->transform()->setPosition({0, 1, 0});
    rider->addComponent<SphereCollider>()->setRadius(0.5f);
    auto* body = rider->addComponent<Rigidbody>();
    // Without gravity the rider keeps its height of 1 and crosses the volume in a straight line.
    body->setUseGravity(false);
    tw.frames(2);
    EXPECT_TRUE(beacon->activeSelf());
    // The volume's near face is at 17 and the rider's radius is 0.5, so contact comes after 16.5
    // m, about 1.4 seconds at 12 m/s. Two seconds are enough to start the mission.
    body->setVelocity({0, 0, 12});
    tw.advance(2.0);
    EXPECT_TRUE(street->isActive) << "riding in starts the marker's mission";
    EXPECT_FALSE(beacon->activeSelf());
    // The beacon depends on the mission's state, so the fight has to be finished for it to return.
    for (auto& o : street->temp)
        o->setActive(false);
    tw.advance(3.1);
    EXPECT_FALSE(street->isActive);
    EXPECT_TRUE(beacon->activeSelf()) << "and the beacon is back once it is done";
}

TEST(MissionSceneTest, AReachPointCompletesTheRunningReachMission) {
    TestWorld tw;
    buildMessaging(tw);
    kits_test::ground();
    City city;
    // The reach goal is itself a spawned object: the mission takes it from chasePoint and puts it
    // on the spawn point, and its trigger reports the arrival.
    city.container->chasePoint.push_back(Prefab("ReachPoint", [] {
        auto* p = GameObject::create("ReachPoint");
        auto* v = p->addComponent<BoxCollider>();
        v->setSize({6, 3, 6});
        v->setIsTrigger(true);
        p->addComponent<game::ReachPoint>();
        return p;
    }));
    auto* reach = city.mission("reach", 1);
    // Leaves a single point, so the random choice of spawn point cannot change the distance.
    reach->position = {city.points[2]}; // 20 m along x
    city.manager(game::MissionName::MissionReach, {reach}, {reach});
    auto* car = GameObject::create("Bike");
    car->setTag("Player");
    car->transform()->setPosition({0, 1, 0});
    car->addComponent<SphereCollider>()->setRadius(0.5f);
    auto* body = car->addComponent<Rigidbody>();
    body->setUseGravity(false);
    tw.frames(2);
    int done = 0;
    city.mega->StartMission([&] { ++done; });
    ASSERT_TRUE(reach->isActive);
    // Two frames are enough for the distance to show; it does not wait for the three-second check
    // as the enemy count does.
    tw.frames(2);
    EXPECT_EQ(progressText(), "Destination 20m") << "the right edge reads the way there";
    body->setVelocity({12, 0, 0});
    // The car covers 36 m in this time and meets the box after 16.5 m, well before the wait ends.
    tw.advance(3.0);
    EXPECT_FALSE(reach->isActive);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(progressText(), "");
}

TEST(MissionSceneTest, ACapturePointIsHeldToWinAndARunOutCountdownFailsAndRestarts) {
    TestWorld tw;
    City city;
    auto* clock = GameObject::create("timer");
    clock->addComponent<game::TimeScript>();
    GameObject::create("TimeManager")->addComponent<game::TimeManager>()->timer = clock;
    auto* hold = city.mission("hold", 2);
    hold->hasTimeLimit = true;
    hold->startTime = 10;
    // The limit is a separate component watching the mission; startTime and hasTimeLimit on the
    // mission are what it works from.
    hold->gameObject()->addComponent<game::MissionTimeLimit>()->mission = hold;
    auto* point = GameObject::create("CapturePoint")->addComponent<game::CapturePoint>();
    point->mission = hold;
    point->holdSeconds = 6;
    auto* robot = GameObject::create("Robot");
    robot->setTag("Player");
    // Kept away for the first run, so the capture cannot succeed before the countdown is tested.
    robot->transform()->setPosition({0, 0, 40}); // away from the point
    tw.frames(1);
    int done = 0;
    hold->StartMission([&] { ++done; }, std::string("MissionCapture"));
    EXPECT_EQ(hold->runs(), 1);
    // Just past the ten-second limit. The restart has also started a new countdown, of which only
    // about 0.2 seconds are gone.
    tw.advance(10.2);
    EXPECT_EQ(countLines(tw, "Fail"), 1) << "the countdown ran out";
    EXPECT_EQ(hold->runs(), 2) << "and the mission started again";
    EXPECT_TRUE(hold->isActive);
    EXPECT_EQ(done, 0);
    robot->transform()->setPosition({0, 0, 3});
    // Six seconds of holding end at roughly 6.4 seconds into the new countdown, so the win comes
    // before a second failure could.
    tw.advance(6.2);
    EXPECT_EQ(done, 1) << "six seconds on the point win it";
    EXPECT_FALSE(hold->isActive);
    EXPECT_FALSE(clock->activeSelf()) << "and the countdown goes with the mission";
}

// Where a running mission sends the player, which is what the objective arrow points at over any soldier
// of the level: the first car of a chase still driving (even when another is nearer), the nearest
// opponent of a fight, the point a capture holds; nothing once the mission is over.
TEST(MissionSceneTest, TheArrowPointsAtTheRunningMissionsGoal) {
    TestWorld tw;
    City city(3);
    for (int i = 0; i < 2; ++i)
        city.container->aiCars.push_back(GameObject::create("Car" + std::to_string(i)));
    auto* chase = city.mission("chase", 2);
    auto* street = city.mission("street", 3);
    auto* hold = city.mission("hold", 1);
    city.manager(game::MissionName::Chase, {chase}, {chase});
    city.manager(game::MissionName::Enemies, {street}, {street});
    auto* holdManager = city.manager(game::MissionName::MissionCapture, {hold}, {hold});
    auto* point = GameObject::create("CapturePoint");
    point->transform()->setPosition({0, 0, -30});
    hold->holdPoint = point;
    auto* levelSoldier = GameObject::create("Enemy1");
    levelSoldier->setTag("Enemy");
    // Nearer to the arrow than any mission target placed below. If the arrow simply took the
    // nearest enemy, it would stay on this soldier throughout.
    levelSoldier->transform()->setPosition({1, 0, 1});
    auto* arrow = GameObject::create("ObjectiveArrow")->addComponent<game::ArrowScript>();
    // The arrow stays at the origin, so distances to it are just the coordinates set here.
    arrow->followPlayer = false;
    tw.frames(1);
    EXPECT_EQ(arrow->target.get(), levelSoldier) << "no mission: the level's soldier";

    city.mega->StartMission(nullptr, std::string("Chase"));
    ASSERT_EQ(chase->temp.size(), 2u);
    GameObject* first = chase->temp[0].get();
    GameObject* second = chase->temp[1].get();
    ASSERT_NE(first, second) << "a car of the traffic is chased once";
    // The first car is put 200 m away and the second 5 m, so that order in the chase and nearness
    // give different answers.
    first->transform()->setPosition({0, 0, 200});
    second->transform()->setPosition({0, 0, 5});
    // A change of goal is given a little over a second to be noticed. When the present target
    // disappears, as below, a single frame is enough.
    tw.advance(1.1);
    EXPECT_EQ(arrow->target.get(), first);
    first->setActive(false);
    tw.frames(1);
    EXPECT_EQ(arrow->target.get(), second);
    second->setActive(false);
    tw.advance(3.1);
    ASSERT_FALSE(chase->isActive);

    city.mega->StartMission(nullptr, std::string("Enemies"));
    ASSERT_EQ(street->temp.size(), 3u);
    // Puts the soldiers at 50, 30 and 10 along z, which makes the last of them the nearest.
    for (int i = 0; i < 3; ++i)
        street->temp[static_cast<std::size_t>(i)]->transform()->setPosition({0, 0, 50.f - 20.f * i});
    tw.advance(1.1);
    EXPECT_EQ(arrow->target.get(), street->temp[2].get()) << "the nearest of the fight";
    street->OnCompleteCurrentMission();
    // Started through its own manager rather than the mega manager. The arrow must find the
    // running mission either way.
    holdManager->StartMissionCaller([] {});
    tw.advance(1.1);
    // This mission has an opponent as well, yet its hold point takes precedence as the goal.
    EXPECT_EQ(arrow->target.get(), point);
    hold->OnCompleteCurrentMission();
    tw.advance(1.1);
    // With no mission running the arrow falls back to the level's own soldier, as it did at the
    // start.
    EXPECT_EQ(arrow->target.get(), levelSoldier);
}
