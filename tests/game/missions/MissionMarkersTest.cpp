/*
 * Checks the markers and pointers that lead a player through a mission, by placing objects in a
 * TestWorld, running frames and reading what is then shown. A marker's visible part is its first
 * child, so most checks read that child's active flag, while the edge pointer is read through its
 * text and screen position. The arrow and the vicinity markers do their work as time passes, so a
 * moved or switched-off object has an effect only after the frames or seconds that follow. The
 * distances are chosen to fall clearly on one side of a limit.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "game/gameplay/PracticeTarget.h"
#include "game/missions/ArrowScript.h"
#include "game/missions/ArrowsVicinityCheck.h"
#include "game/missions/DrugDealManager.h"
#include "game/missions/ReachPoint.h"
#include "game/missions/TargetEdgePointer.h"
#include "game/missions/TurnOnInVicinity.h"
#include "kits/minimap/MinimapView.h"
#include "kits/vehicles/VehicleSetup.h"
#include "tests/game/gameplay/GameplayFixtures.h"
#include "tests/kits/KitFixtures.h"

using namespace engine;
using engine::testing::TestWorld;

namespace {

// A marker object with its first child, the part shown and hidden.
template <class T> T* marker(const std::string& name, glm::vec3 at) {
    auto* m = GameObject::create(name);
    m->transform()->setPosition(at);
    auto* child = GameObject::create("shown");
    child->transform()->setParent(m->transform(), false);
    // The component is added last, so the child it shows and hides is already in place when it
    // starts.
    return m->addComponent<T>();
}

// Reads the child's own flag, since the marker object itself is not what gets hidden. The marker
// needs at least one child, as front() has no valid result on an empty list.
bool childShown(Component* c) {
    return c->transform()->children().front()->gameObject()->activeSelf();
}

} // namespace

TEST(ReachPointTest, APlayersCarStopsDeadAndAnyPlayerHidesThePoint) {
    struct Case {
        const char* what;
        bool car;
        std::string tag;
        bool hidden;
        bool stopped;
    };
    // The rows keep the two conditions apart: the Player tag decides whether the point is hidden,
    // and being a car as well decides whether the mover is stopped.
    for (const Case& c : {Case{"player's car", true, "Player", true, true},
                          Case{"walking robot", false, "Player", true, false},
                          Case{"other car", true, "Vehicle", false, false}}) {
        SCOPED_TRACE(c.what);
        // Each row gets a world of its own, because a point hidden by one mover could not be
        // entered by the next.
        TestWorld tw;
        kits_test::ground();
        auto* point = GameObject::create("ReachPoint");
        point->transform()->setPosition({0, 1.5f, 12});
        auto* volume = point->addComponent<BoxCollider>();
        // Centred at z 12 and 2 m deep, the trigger reaches from z 11 to z 13, across the path of
        // a mover that starts at z 0.
        volume->setSize({8, 3, 2});
        volume->setIsTrigger(true);
        point->addComponent<game::ReachPoint>();
        auto* mover = GameObject::create(c.what);
        mover->setTag(c.tag);
        Rigidbody* body = nullptr;
        if (c.car) {
            mover->transform()->setPosition({0, 0.6f, 0});
            kits::vehicles::addMotorbike(mover);
            body = mover->getComponent<Rigidbody>();
        } else {
            mover->transform()->setPosition({0, 1.f, 0});
            mover->addComponent<SphereCollider>()->setRadius(0.5f);
            body = mover->addComponent<Rigidbody>();
            // Without gravity the ball floats along at height 1 and loses no speed to the ground,
            // so its speed at the end shows only what the point did to it.
            body->setUseGravity(false);
        }
        tw.frames(2);
        body->setVelocity({0, 0, 15});
        bool entered = false;
        // At 15 m/s the trigger is about 0.7 s away. The loop ends on the frame the point
        // disappears, so the speed is read right after the entry; a mover that is ignored uses up
        // all 120 frames.
        for (int f = 0; f < 120 && !entered; ++f) {
            tw.frames(1);
            entered = !point->activeSelf();
        }
        EXPECT_EQ(entered, c.hidden);
        if (c.stopped) {
            EXPECT_LT(glm::length(body->velocity()), 1.f);
        }
        // The walking robot must keep most of its 15 m/s. The other car meets neither condition,
        // so its speed is not checked.
        if (c.hidden && !c.stopped) {
            EXPECT_GT(body->velocity().z, 10.f);
        }
    }
}

TEST(VicinityTest, ACampaignMarkerStaysShownWhileAHiddenFormIsNear) {
    TestWorld tw;
    gameplay_test::Forms forms;
    tw.frames(1);
    // the robot is parked 40 m from the marker; the player rides the bike far away
    forms.manager->robot->transform()->setPosition({40, 0, 0});
    forms.manager->TransFormToBike(false);
    // The forms are placed after the change to the bike, so the distances below hold whatever the
    // change does to their positions.
    forms.manager->bike->transform()->setPosition({400, 0, 0});
    forms.manager->flyBike->transform()->setPosition({-400, 0, 0});
    forms.manager->robot->transform()->setPosition({40, 0, 0});
    auto* near = marker<game::TurnOnInVicinity>("Marker", {0, 0, 0});
    auto* far = marker<game::TurnOnInVicinity>("FarMarker", {0, 0, 200});
    // The robot is 40 m from the first marker and about 204 m from the second, while the bike and
    // the flying bike are at least 400 m from both. Only the hidden robot can therefore keep the
    // first marker shown.
    tw.frames(2);
    EXPECT_TRUE(childShown(near));
    EXPECT_FALSE(childShown(far));
    // measured again every 2 s of play
    forms.manager->robot->transform()->setPosition({0, 0, 190});
    // After 1.5 s the old result still stands although the robot is now 190 m away; the next 0.6 s
    // bring the total to 2.1 s, past the new measurement. The robot is then 10 m from the second
    // marker, so the two swap.
    tw.advance(1.5);
    EXPECT_TRUE(childShown(near));
    tw.advance(0.6);
    EXPECT_FALSE(childShown(near));
    EXPECT_TRUE(childShown(far));
}

TEST(VicinityTest, ACarGameMarkerFollowsWhatItIsGivenWithin150Metres) {
    TestWorld tw;
    auto* car = GameObject::create("Car");
    car->transform()->setPosition({140, 0, 0});
    auto* m = marker<game::ArrowsVicinityCheck>("Arrow", {0, 0, 0});
    m->toFollow = {car};
    tw.frames(2);
    EXPECT_TRUE(childShown(m));
    car->transform()->setPosition({160, 0, 0});
    // Gives the marker time to measure again: the car was inside the limit at 140 m and is now
    // outside it at 160 m.
    tw.advance(2.1);
    EXPECT_FALSE(childShown(m));
}

TEST(ArrowScriptTest, PointsAtTheNearestLiveEnemyAndHidesWhenNoneIsLeft) {
    TestWorld tw;
    auto* arrow = marker<game::ArrowScript>("ObjectiveArrow", {0, 0, 0});
    // The arrow stays at the origin instead of following a player, so the directions below are
    // simply the enemies' positions.
    arrow->followPlayer = false;
    tw.frames(1);
    EXPECT_FALSE(childShown(arrow)); // nothing to point at yet
    auto enemy = [](const char* name, glm::vec3 at) {
        auto* e = GameObject::create(name);
        e->setTag("Enemy");
        e->transform()->setPosition(at);
        return e;
    };
    // The farther enemy is created first, so an arrow that took the first one found would fail.
    GameObject* far = enemy("far", {0, -1, -50});
    GameObject* near = enemy("near", {20, -1, 0});
    tw.frames(1);
    EXPECT_TRUE(childShown(arrow));
    EXPECT_EQ(arrow->target.get(), near);
    // A dot product of 0.99 allows about 8 degrees of error. The enemy lies 1 m lower at 20 m,
    // which costs an arrow tilted towards it only about 0.001.
    EXPECT_GT(glm::dot(arrow->transform()->forward(), glm::vec3(1, 0, 0)), 0.99f);
    near->setActive(false);
    tw.frames(1);
    EXPECT_EQ(arrow->target.get(), far);
    EXPECT_GT(glm::dot(arrow->transform()->forward(), glm::vec3(0, 0, -1)), 0.99f);
    arrow->isLive = [](GameObject* g) { return g->name() != "far"; }; // a dying soldier no longer counts
    tw.frames(1);
    EXPECT_FALSE(childShown(arrow));
}

TEST(DrugDealManagerTest, PlacesACopyOfEveryTemplateAtItsPlaceAndRemovesThem) {
    TestWorld tw;
    auto* deals = GameObject::create("DrugDealManager")->addComponent<game::DrugDealManager>();
    // Templates and places are paired by index: the second copy belongs at the second place, x = 5
    // * 1, which gives (5, 0, 3).
    for (int i = 0; i < 2; ++i) {
        deals->gm.push_back(Prefab("deal", [] { return GameObject::create("deal"); }));
        auto* place = GameObject::create("place");
        place->transform()->setPosition({5.f * i, 0, 3});
        deals->lm.push_back(place->transform());
    }
    deals->Init();
    ASSERT_EQ(deals->list.size(), 2u);
    EXPECT_EQ(deals->list[1]->transform()->position(), glm::vec3(5, 0, 3));
    deals->Init(); // a second set without a reset
    EXPECT_EQ(deals->list.size(), 4u);
    // The reference is taken before the reset empties the list. It turns false once the object is
    // destroyed, which shows that the copies are removed from the scene and not just forgotten.
    const Ref<GameObject> first = deals->list[0];
    deals->Reset();
    tw.frames(1);
    EXPECT_TRUE(deals->list.empty());
    EXPECT_FALSE(first);
}

// The practice dummy wears the opponents' tag: the arrow passes it over for the soldier beyond, and with only
// the dummy left (the level won) there is nothing to point at.
TEST(ArrowScriptTest, PracticePropsAreNeverTheTarget) {
    TestWorld tw;
    auto* arrow = marker<game::ArrowScript>("ObjectiveArrow", {0, 0, 0});
    arrow->followPlayer = false;
    auto* dummy = GameObject::create("TrainingDummy");
    dummy->setTag("Enemy");
    dummy->transform()->setPosition({3, 0, 0});
    // Both objects carry the Enemy tag and the dummy is far nearer, 3 m against 60 m, so only this
    // component can make the arrow pass it over.
    dummy->addComponent<game::PracticeTarget>();
    auto* soldier = GameObject::create("Enemy1");
    soldier->setTag("Enemy");
    soldier->transform()->setPosition({0, 0, 60});
    tw.frames(1);
    EXPECT_EQ(arrow->target.get(), soldier);
    soldier->setActive(false);
    tw.frames(1);
    EXPECT_FALSE(arrow->target);
    EXPECT_FALSE(childShown(arrow));
}

// Looking (and aiming) down the street the arrow would lie on the crosshair: it moves off to the side;
// looking down at the road in front it stays straight ahead.
TEST(ArrowScriptTest, TheArrowKeepsOffTheCrosshair) {
    TestWorld tw;
    engine::ui::Canvas::setScreenSize({1280, 720});
    auto* form = GameObject::create("robot");
    auto* view = GameObject::create("view");
    view->setTag("MainCamera");
    view->addComponent<Camera>();
    auto* arrow = marker<game::ArrowScript>("ObjectiveArrow", {0, 0, 0});
    // Supplies the transform the arrow stays with, so the test needs no player; the form remains
    // at the origin.
    arrow->followed = [form] { return form->transform(); };
    auto* soldier = GameObject::create("Enemy1");
    soldier->setTag("Enemy");
    soldier->transform()->setPosition({40, 0, 30});
    struct Case {
        const char* name;
        glm::vec3 cameraAt, lookAt;
        bool aside;
    };
    // The first camera looks only about 3 degrees below the horizon, falling 0.8 m over 14.4 m.
    // The second looks down at about 50 degrees, from 6 m up and 5 m back.
    for (const Case& c : {Case{"aiming along the street", {0.8f, 1.2f, -2.4f}, {0.8f, 0.4f, 12.f}, true},
                          Case{"looking down at the form", {0, 6.f, -5.f}, {0, 0, 0}, false}}) {
        SCOPED_TRACE(c.name);
        view->transform()->setPosition(c.cameraAt);
        view->transform()->lookAt(c.lookAt);
        tw.frames(1);
        const glm::vec3 p = arrow->transform()->position();
        // The form is at x 0, so the arrow's x is its sideways shift; the absolute value accepts
        // either side.
        EXPECT_NEAR(std::abs(p.x), c.aside ? arrow->aside : 0.f, 0.05f);
        EXPECT_TRUE(arrow->transform()->children().front()->gameObject()->activeSelf());
        const auto onScreen = view->getComponent<Camera>()->worldToScreenPoint(p, {1280, 720});
        ASSERT_TRUE(onScreen);
        // The clearance is a fraction of the screen's height, turned into pixels here and measured
        // from the middle of the 1280 by 720 screen.
        EXPECT_GT(glm::distance(glm::vec2(*onScreen), glm::vec2(640, 360)), 720 * arrow->kCrosshairClearance);
    }
}

// With the level's opponents gone, the arrow shows the way to the next thing to do: the nearest marker.
TEST(ArrowScriptTest, WithNoObjectiveLeftItPointsAtTheNearestMarker) {
    TestWorld tw;
    auto* arrow = marker<game::ArrowScript>("ObjectiveArrow", {0, 0, 0});
    arrow->followPlayer = false;
    arrow->fallbackTag = "MissionMarker";
    GameObject* markers[2];
    for (int i = 0; i < 2; ++i) {
        markers[i] = GameObject::create("MissionMarker " + std::to_string(i));
        markers[i]->setTag("MissionMarker");
        // The markers stand at 40 m and 80 m, both nearer than the soldier at 120 m, so distance
        // alone would choose a marker.
        markers[i]->transform()->setPosition({0, 0, 40.f + 40.f * static_cast<float>(i)});
    }
    auto* soldier = GameObject::create("Enemy1");
    soldier->setTag("Enemy");
    soldier->transform()->setPosition({0, 0, 120});
    tw.frames(1);
    EXPECT_EQ(arrow->target.get(), soldier) << "an opponent first, however far";
    soldier->setActive(false);
    tw.frames(1);
    EXPECT_EQ(arrow->target.get(), markers[0]);
    EXPECT_TRUE(childShown(arrow));
}

// A target behind the player or off the side of the view gets a plate at the screen's edge on its side,
// with its distance; a target in view, or none, leaves the screen's edge alone.
TEST(ArrowScriptTest, ATargetBehindOrOutOfViewIsPointedAtFromTheScreensEdge) {
    TestWorld tw;
    const glm::vec2 screen(1280, 720);
    engine::ui::Canvas::setScreenSize(screen);
    auto* view = GameObject::create("view");
    view->setTag("MainCamera");
    view->addComponent<Camera>();
    view->transform()->setPosition({0, 2, 0});
    view->transform()->lookAt({0, 2, 10}); // looking north (+z)
    auto* arrow = marker<game::ArrowScript>("ObjectiveArrow", {0, 0, 0});
    arrow->followPlayer = false;
    auto* edge = arrow->gameObject()->addComponent<game::TargetEdgePointer>();
    // the corner map on the right, from the middle of the screen up
    auto* map = GameObject::create("Minimap")->addComponent<kits::minimap::MinimapView>();
    // The rectangle is given in fractions of the screen: on 1280 by 720 the map covers about x
    // 1011 to 1254 and y 360 to 605.
    map->getComponent<Camera>()->setRect({0.79f, 0.5f, 0.19f, 0.34f});
    tw.frames(1);
    EXPECT_FALSE(edge->showing()) << "nothing to point at";
    auto* soldier = GameObject::create("Enemy1");
    soldier->setTag("Enemy");
    struct Case {
        const char* name;
        glm::vec3 at;
        bool shown;
        const char* text;
        int side; // -1 left edge, 1 right edge, 0 any
    };
    // The text gives the distance in whole metres: 10 and 120 make 120.4, shown as 120, and 200
    // and 20 make 201. The target high above is out of view too, but it is neither behind nor to
    // the side, so it gets no plate.
    for (const Case& c : {Case{"ahead, in view", {5, 0, 60}, false, "", 0},
                          Case{"ahead, high above the view", {0, 90, 30}, false, "", 0},
                          Case{"behind on the left", {-10, 0, -120}, true, "\u25C0 120 m", -1},
                          Case{"behind on the right", {30, 0, -40}, true, "50 m \u25B6", 1},
                          Case{"far off to the right", {200, 0, 20}, true, "201 m \u25B6", 1}}) {
        SCOPED_TRACE(c.name);
        soldier->transform()->setPosition(c.at);
        tw.advance(1.1); // the arrow looks for the nearest target again
        ASSERT_EQ(arrow->target.get(), soldier);
        EXPECT_EQ(edge->showing(), c.shown);
        EXPECT_EQ(edge->text(), c.text);
        if (!c.shown) continue;
        const glm::vec2 p = edge->screenPosition();
        EXPECT_GT(p.x, 0);
        EXPECT_LT(p.x, screen.x);
        // The position is the plate's middle, with 75 and 22 pixels as half its width and height,
        // and y grows upwards. A plate at the right edge always shares the map's columns, so its
        // middle may be no higher than 338 (360 - 22).
        const bool overMap = p.x + 75 > 0.79f * screen.x && p.y + 22 > 0.5f * screen.y;
        EXPECT_FALSE(overMap) << "the plate covers the corner map";
        EXPECT_LT(p.y + 22, screen.y * 0.8f) << "the plate covers the HUD's top row";
        EXPECT_GT(p.y - 22, screen.y * 0.1f) << "the plate covers the key hints";
        // Rows with side 0 expect no plate and have already left the loop, so the other branch
        // stands for the right edge.
        if (c.side < 0) {
            EXPECT_LT(p.x, screen.x * 0.15f);
        } else {
            EXPECT_GT(p.x, screen.x * 0.85f);
        }
    }
    soldier->setActive(false);
    tw.frames(1);
    EXPECT_FALSE(edge->showing()) << "none left";
}
