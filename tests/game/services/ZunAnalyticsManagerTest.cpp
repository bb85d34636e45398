/*
 * Checks the analytics facade from the report call to where the event ends up: an observer
 * callback or a local file with one JSON record per line. One component serves as the shared
 * instance and outlives scene loads, while the file for new facades is a static setting that
 * outlives whole worlds. Reports must leave the game's own state untouched.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/TestWorld.h"
#include "game/services/ZunAnalyticsManager.h"
#include "nlohmann/json.hpp"
#include "tests/game/data/GarageDataFixture.h"

using engine::GameObject;
using game::AnalyticsEvent;
using game::ZunAnalyticsManager;

namespace {

// Joins the four text fields so that a whole event compares as one string. Unused fields stay
// empty, so an event with only a name ends in two bars, as in "ReportGeneralEvent|Started||". The
// value's type is left out and has to be checked separately.
std::string line(const AnalyticsEvent& e) {
    return e.operation + "|" + e.eventName + "|" + e.parameterName + "|" + e.value;
}

TEST(ZunAnalyticsManagerTest, EveryOperationOfTheVocabularyReachesTheObserverAndNothingElse) {
    garage_test::GarageWorld g; // a loaded garage, to show that reports change none of its state
    ASSERT_TRUE(g.load());
    const std::string stateBefore = garage_test::readFile(g.statePath());
    auto* analytics = GameObject::create("ZunAnalyticsManager")->addComponent<ZunAnalyticsManager>();
    EXPECT_TRUE(analytics->ready());
    std::vector<std::string> seen;
    std::vector<AnalyticsEvent::ValueType> types;
    // The observer writes into two local vectors by reference, one entry in each per event, so the
    // same index in both means the same report.
    analytics->setObserver([&](const AnalyticsEvent& e) {
        seen.push_back(line(e));
        types.push_back(e.valueType);
    });

    analytics->ReportGeneralEvent("MainMenu", "Shop", "Opened");
    // The type of the argument picks the value type: 3 is reported as an integer, 2.5f as a float
    // and 0.25 as a double.
    analytics->ReportGeneralEvent("Garage", "CarNextClicked", 3);
    analytics->ReportGeneralEvent("Garage", "Speed", 2.5f);
    analytics->ReportGeneralEvent("Garage", "Distance", 0.25);
    // With two strings the second becomes the parameter, not the value, so the value stays empty
    // and its type is None.
    analytics->ReportGeneralEvent("CarUnlockPanelUnlockPressed", "vehicle_3");
    analytics->ReportGeneralEvent("Started");
    analytics->reportTimeAsRobot(12.5f);
    analytics->reportTimeAsPlane(3.0f);
    analytics->ratePopUpShown();
    analytics->ratePopLaterClicked();
    analytics->ratePopRateUsClicked();
    analytics->healthFinishedReviveShown();
    analytics->reviveUsedFromPop();
    analytics->reviveUsedFromFail();

    EXPECT_EQ(seen, (std::vector<std::string>{
                        "ReportGeneralEvent|MainMenu|Shop|Opened",
                        "ReportGeneralEvent|Garage|CarNextClicked|3",
                        "ReportGeneralEvent|Garage|Speed|2.5",
                        "ReportGeneralEvent|Garage|Distance|0.25",
                        "ReportGeneralEvent|CarUnlockPanelUnlockPressed|vehicle_3|",
                        "ReportGeneralEvent|Started||",
                        "reportTimeAsRobot|||12.5",
                        "reportTimeAsPlane|||3",
                        "ratePopUpShown|||",
                        "ratePopLaterClicked|||",
                        "ratePopRateUsClicked|||",
                        "healthFinishedReviveShown|||",
                        "reviveUsedFromPop|||",
                        "reviveUsedFromFail|||",
                    }));
    EXPECT_EQ(types[0], AnalyticsEvent::ValueType::Text);
    EXPECT_EQ(types[1], AnalyticsEvent::ValueType::Integer);
    EXPECT_EQ(types[2], AnalyticsEvent::ValueType::Float);
    EXPECT_EQ(types[3], AnalyticsEvent::ValueType::Double);
    EXPECT_EQ(types[4], AnalyticsEvent::ValueType::None);

    // The saved file must match its earlier text exactly, and the coins and the error log are
    // checked too, so a report that touched the garage would show up.
    EXPECT_EQ(garage_test::readFile(g.statePath()), stateBefore);
    EXPECT_EQ(g.state().getCurrentCoins(), 1000);
    EXPECT_EQ(g.tw.log().countLevel(engine::LogLevel::Error), 0);
    // without an observer the reports go nowhere
    analytics->setObserver(nullptr);
    analytics->ReportGeneralEvent("Gift", "GiftPressed", 1);
    // The count is still the 14 reports made above, so the one sent after the observer was removed
    // did not arrive.
    EXPECT_EQ(seen.size(), 14u);
}

TEST(ZunAnalyticsManagerTest, KeptAcrossSceneLoadsWhileALaterCopyDestroysItself) {
    engine::testing::TestWorld tw;
    // Each scene makes a facade of its own, so loading the second one puts a copy beside the
    // instance that was kept from the first.
    engine::SceneManager::registerScene(
        "Consent", [] { GameObject::create("ZunAnalyticsManager")->addComponent<ZunAnalyticsManager>(); });
    engine::SceneManager::registerScene(
        "Splash", [] { GameObject::create("copy")->addComponent<ZunAnalyticsManager>(); });
    engine::SceneManager::setBuildList({"Consent", "Splash"});
    EXPECT_EQ(ZunAnalyticsManager::Instance(), nullptr);
    ASSERT_TRUE(engine::SceneManager::loadSceneNow("Consent"));
    auto* first = ZunAnalyticsManager::Instance();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(engine::SceneManager::loadSceneNow("Splash"));
    // The frame lets the copy's destruction finish before the scene is searched for it.
    tw.frames(1);
    EXPECT_EQ(ZunAnalyticsManager::Instance(), first);
    EXPECT_EQ(GameObject::find("copy"), nullptr);
}

TEST(ZunAnalyticsManagerTest, EventsCanBeWrittenToALocalFileOneJsonObjectALine) {
    engine::testing::TestWorld tw;
    auto* analytics = GameObject::create("ZunAnalyticsManager")->addComponent<ZunAnalyticsManager>();
    auto file = tw.persistentDir() / "analytics.jsonl";
    analytics->writeEventsTo(file);
    // The quotes inside the value would break a record written without escaping; parsing the line
    // must give them back unchanged.
    analytics->ReportGeneralEvent("Buy", "Car Purchse", "vehicle_\"1\"");
    analytics->ReportGeneralEvent("Ambient", "CarDestroyed", 1);
    // The file is read while the facade still exists, so each report has to reach the disk without
    // waiting for a shutdown.
    std::string text = garage_test::readFile(file);
    auto first = text.substr(0, text.find('\n'));
    auto record = nlohmann::json::parse(first);
    EXPECT_EQ(record["event"], "Buy");
    EXPECT_EQ(record["parameter"], "Car Purchse");
    EXPECT_EQ(record["value"], "vehicle_\"1\"");
    EXPECT_EQ(record["type"], "text");
    // Two line ends for two reports mean that the last record is closed by a line end as well.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
}

TEST(ZunAnalyticsManagerTest, TheAppsEventFileReachesFacadesMadeLaterInAnyWorld) {
    engine::testing::TestWorld tw;
    auto file = tw.persistentDir() / "events.jsonl";
    ZunAnalyticsManager::setEventFileForNewFacades(file);
    for (int world = 0; world < 2; ++world) {
        auto* analytics = GameObject::create("ZunAnalyticsManager")->addComponent<ZunAnalyticsManager>();
        analytics->ReportGeneralEvent("Ambient", "CarDestroyed", world);
        // The restart ends the world and its facade, so the second report comes from a new facade
        // that was never given the file directly.
        tw.restart();
    }
    // An empty path switches the setting off for facades made from here on, and keeps it from
    // carrying over into later tests in the same process.
    ZunAnalyticsManager::setEventFileForNewFacades({});
    auto* quiet = GameObject::create("ZunAnalyticsManager")->addComponent<ZunAnalyticsManager>();
    // The earlier reports carried the values 0 and 1, so a 9 in the file could be traced to this
    // one.
    quiet->ReportGeneralEvent("Ambient", "CarDestroyed", 9);
    const std::string text = garage_test::readFile(file);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
    EXPECT_EQ(text.find("9"), std::string::npos) << "without the option nothing is written";
}

} // namespace
