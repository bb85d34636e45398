/*
 * Plays campaign levels without a display, from the spawn and briefing through kills to the
 * completion panel, or through a death to the revive offer or the failure panel. LevelFlow builds
 * the scene, and the tests drive it by advancing the test clock and calling what the buttons would
 * call. The TestWorld has to exist before anything is created, and the tests with ads place the
 * service and its manager before the flow. Time scale matters throughout: pausing, the offer and
 * the failure panel set it to 0, which also halts the level's own delays.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Text.h"
#include "game/data/GameDataHandler.h"
#include "game/data/GameManager.h"
#include "game/data/LevelPositions.h"
#include "game/gameplay/EnemiesLeftLabel.h"
#include "game/gameplay/GamePlayHandler.h"
#include "game/gameplay/PlayerKilled.h"
#include "game/missions/ObjectiveManager.h"
#include "game/services/CustomAdsManager.h"
#include "tests/game/gameplay/GameplayFixtures.h"
#include "tests/kits/ads/AdsTestSupport.h"

using namespace engine;
using engine::testing::TestWorld;
using game::GamePlayHandler;
using gameplay_test::countLines;
using kits::ads::AdOperation;

namespace {

// A soldier as the level sees it: takes hits and reports its death once.
class ReportingSoldier : public Behaviour {
protected:
    // Answers the message that LevelFlow::kill sends. The damage amount is ignored, so a single
    // hit is enough to kill.
    void awake() override {
        answerInt("TakeDamage", [this](int) {
            if (dead_) return;
            // Guards the count: OnEnemyKilled takes off one for each call and cannot tell a
            // repeated death from a new one.
            dead_ = true;
            GamePlayHandler::Instance()->OnEnemyKilled();
        });
    }

private:
    bool dead_ = false;
};

// Leaves `locked` at its default, true, which the unlock tests rely on when they look at the
// following level.
game::LevelModelFly level(const std::string& title, int enemies, bool unlockNext = true) {
    game::LevelModelFly l;
    l.levelTitle = title;
    l.totalEnemies = enemies;
    l.objective = "Clear " + title;
    l.unlockNextOnSucces = unlockNext;
    return l;
}

// The level flow on its own: a registry with the given levels, an objective panel, the five panels, one
// soldier template and `points[n]` spawn points for level n.
struct LevelFlow {
    // Held by reference, so the test's world must outlive the flow.
    TestWorld& tw;
    game::GameManager* registry = nullptr;
    game::ObjectiveManager* objective = nullptr;
    GamePlayHandler* level = nullptr;

    // Only wires the objects and runs no frame, so a test can still set the store page or the
    // "Rated" preference before the level starts.
    LevelFlow(TestWorld& world, std::vector<game::LevelModelFly> levels, int levelNo, std::vector<int> points)
        : tw(world) {
        game::GameData data;
        data.data.levelModel = std::move(levels);
        auto* holder = GameObject::create("GameManager");
        holder->addComponent<game::GameDataHandler>(data);
        registry = holder->addComponent<game::GameManager>();
        // Counted from zero: 1 plays the second level in the list.
        registry->levelNo = levelNo;

        auto* o = GameObject::create("ObjectiveManager");
        objective = o->addComponent<game::ObjectiveManager>();
        objective->txt = GameObject::create("txt")->addComponent<ui::Text>();
        objective->missionStatement = GameObject::create("missionStatement")->addComponent<ui::Text>();
        objective->panel = GameObject::create("panel");
        objective->panel->setActive(false);

        auto* h = GameObject::create("GamePlayHandler");
        level = h->addComponent<GamePlayHandler>();
        // The template gives plain soldiers; on spawning, the handler names them Enemy1, Enemy2
        // and so on.
        level->enemies = {Prefab("Soldier", [] {
            auto* s = GameObject::create("Soldier");
            s->addComponent<ReportingSoldier>();
            return s;
        })};
        // Follows `points`, not `levels`: a shorter list leaves the later levels with no spawn
        // entry at all.
        for (std::size_t n = 0; n < points.size(); ++n) {
            auto* entry = GameObject::create("LevelPositions " + std::to_string(n));
            auto* lp = entry->addComponent<game::LevelPositions>();
            for (int k = 0; k < points[n]; ++k) {
                auto* p = GameObject::create("Position");
                // Gives each point its own place, so that a position tells both the point and the
                // level: the third point of level 1 is at (20, 0, 21).
                p->transform()->setPosition({10.f * k, 0, 20.f + n});
                lp->positions.push_back(p->transform());
            }
            level->levelPositions.push_back(lp);
        }
        // Goes through the addresses of the handler's own fields, so that each one receives a
        // separate hidden panel.
        for (auto* panel : {&level->pausePanel, &level->levelCompletePanel, &level->levelFailPanel,
                            &level->rewardedVideoPanel, &level->rateUS}) {
            *panel = GameObject::create("panel");
            (*panel)->setActive(false);
        }
    }

    std::string heading() const { return objective->missionStatement->text(); }
    // Starts the scene and waits for the briefing to come up and finish typing.
    void brief() {
        // The extra 0.05 carries the clock past the start delay instead of stopping right on it.
        tw.advance(GamePlayHandler::kStartDelay + 0.05);
        tw.advance(3);
    }
    // Numbers start at 1. The soldier must have been spawned, so brief() comes first; a number
    // without a soldier makes find return null. A dead soldier keeps its object and can be hit
    // again.
    void kill(int n) { GameObject::find("Enemy" + std::to_string(n))->sendMessage("TakeDamage", 1000); }
    bool shown(const Ref<GameObject>& panel) const { return panel && panel->activeSelf(); }
    // Lists the visible panels in a fixed order, so comparing with {"fail"} also proves that the
    // other four are hidden.
    std::vector<std::string> shownPanels() const {
        std::vector<std::string> out;
        if (shown(level->pausePanel)) out.push_back("pause");
        if (shown(level->levelCompletePanel)) out.push_back("complete");
        if (shown(level->levelFailPanel)) out.push_back("fail");
        if (shown(level->rewardedVideoPanel)) out.push_back("revive");
        if (shown(level->rateUS)) out.push_back("rateUS");
        return out;
    }
};

using Panels = std::vector<std::string>;

} // namespace

TEST(GamePlayHandlerTest, SpawnsTheLevelsSoldiersAtItsPointsAndBriefsAfterTwoSeconds) {
    TestWorld tw;
    LevelFlow f(tw, {level("A", 1), level("B", 3)}, 1, {1, 3});
    // 1.9 seconds is just short of the two-second delay, and the 0.2 below brings it to 2.1, just
    // past it.
    tw.advance(1.9);
    EXPECT_EQ(GameObject::find("Enemy1"), nullptr);
    EXPECT_FALSE(f.objective->shown());
    tw.advance(0.2);
    EXPECT_EQ(f.heading(), "MISSION STATEMENT");
    EXPECT_EQ(f.level->remaningEnemies, 3);
    for (int n = 1; n <= 3; ++n) {
        GameObject* s = GameObject::find("Enemy" + std::to_string(n));
        ASSERT_NE(s, nullptr) << n;
        EXPECT_TRUE(s->compareTag("Enemy"));
        // Names count from 1 and points from 0, so Enemy1 stands on positions[0] of level 1's
        // entry, not level 0's.
        EXPECT_EQ(s->transform()->position(), f.level->levelPositions[1]->positions[n - 1]->position());
    }
    EXPECT_EQ(GameObject::find("Enemy4"), nullptr);
}

TEST(GamePlayHandlerTest, ALevelWithoutSoldiersCompletesOnClosingTheBriefing) {
    TestWorld tw;
    LevelFlow f(tw, {level("Empty", 0), level("Next", 2)}, 0, {0, 2});
    f.brief();
    EXPECT_EQ(f.heading(), "MISSION STATEMENT");
    EXPECT_EQ(f.shownPanels(), Panels{});
    // With no kill to wait for, closing the briefing is what completes the level, and completing
    // it unlocks the next one.
    f.objective->OnOkayClick();
    EXPECT_FALSE(f.objective->shown());
    EXPECT_EQ(f.shownPanels(), Panels{"complete"});
    EXPECT_FALSE(f.registry->GetLevel(1)->locked);
}

TEST(GamePlayHandlerTest, TheLastKillBringsTheAccomplishedPanelFourSecondsOfPlayLater) {
    TestWorld tw;
    LevelFlow f(tw, {level("A", 2)}, 0, {2});
    f.brief();
    f.objective->OnOkayClick();
    EXPECT_EQ(f.shownPanels(), Panels{}); // soldiers left: closing completes nothing
    f.kill(1);
    f.kill(1); // a second report of the same death is the soldier's to refuse
    f.kill(2);
    EXPECT_EQ(f.level->remaningEnemies, 0);
    // Play time adds up to 2 + 1.9 = 3.9 seconds before the pause is discounted as nothing, and
    // the last 0.2 makes 4.1, past the four-second delay. The ten paused seconds count for
    // nothing.
    tw.advance(2);
    f.level->OnPause();
    tw.advance(10); // paused: the delay stands still
    EXPECT_FALSE(f.objective->shown());
    f.level->OnResume();
    tw.advance(1.9);
    EXPECT_FALSE(f.objective->shown());
    tw.advance(0.2);
    EXPECT_EQ(f.heading(), "MISSION ACCOMPLISHED");
    // A second is enough for the message to finish typing.
    tw.advance(1);
    EXPECT_EQ(f.objective->txt->text(), "YOU ARE GOOD");
}

TEST(GamePlayHandlerTest, KillsPastZeroEachBringTheAccomplishedPanelAgain) {
    TestWorld tw;
    LevelFlow f(tw, {level("A", 1), level("B", 1)}, 0, {1});
    f.brief();
    f.objective->OnOkayClick();
    f.kill(1);
    tw.advance(4.1);
    ASSERT_EQ(f.heading(), "MISSION ACCOMPLISHED");
    f.objective->OnOkayClick();
    EXPECT_EQ(f.shownPanels(), Panels{"complete"});
    // Called directly because Enemy1 refuses a second hit. The count is already at zero, yet the
    // report starts a new four-second delay.
    f.level->OnEnemyKilled(); // a soldier placed by something else
    tw.advance(3.9);
    EXPECT_FALSE(f.objective->shown());
    tw.advance(0.2);
    EXPECT_EQ(f.heading(), "MISSION ACCOMPLISHED");
}

TEST(GamePlayHandlerTest, CompletionShowsRateUsFromTheSecondLevelUntilRated) {
    struct Case {
        int levelNo;
        int rated;
        Panels expected;
    };
    // Only a "Rated" value of 1 silences the question: with 2 it is still asked. The first level,
    // number 0, never asks.
    for (const Case& c : {Case{0, 0, {"complete"}}, Case{1, 0, {"rateUS"}}, Case{1, 1, {"complete"}},
                          Case{2, 2, {"rateUS"}}}) {
        // Level and rating read as two digits in a failure: 21 would be level 2 with rating 1.
        SCOPED_TRACE(c.levelNo * 10 + c.rated);
        TestWorld tw;
        PlayerPrefs::setInt("Rated", c.rated);
        // The fourth level gives level 2 a successor to unlock, so no case here is the last level.
        LevelFlow f(tw, {level("A", 0), level("B", 0), level("C", 0), level("D", 0)}, c.levelNo, {0, 0, 0});
        f.brief();
        f.objective->OnOkayClick();
        EXPECT_EQ(f.shownPanels(), c.expected);
        // Completing a level also leaves a request for an ad in the main menu. It is static, so it
        // can be read with no ads manager in the scene.
        EXPECT_TRUE(game::CustomAdsManager::showMainMenuAd());
        if (c.expected == Panels{"rateUS"}) {
            // Declining only puts the question away; the completion panel it held back then takes
            // its place.
            f.level->NotNow();
            EXPECT_EQ(f.shownPanels(), Panels{"complete"});
        }
    }
}

TEST(GamePlayHandlerTest, RateUsOpensTheStorePageAndGoesOnToTheCompletionPanel) {
    TestWorld tw;
    LevelFlow f(tw, {level("A", 0), level("B", 0)}, 1, {0, 0});
    f.level->storePage = "market://details?id=com.example.game";
    f.brief();
    f.objective->OnOkayClick();
    f.level->RateUS();
    // The world records the addresses it is asked to open, so the test can count them.
    ASSERT_EQ(tw.urlOpener().urls().size(), 1u);
    EXPECT_EQ(tw.urlOpener().urls()[0], "market://details?id=com.example.game");
    EXPECT_EQ(f.shownPanels(), Panels{"complete"});
}

TEST(GamePlayHandlerTest, UnlocksAndSavesTheNextLevelOnlyWhenTheLevelSaysSo) {
    {
        TestWorld tw;
        LevelFlow f(tw, {level("A", 0, true), level("B", 0)}, 0, {0});
        f.brief();
        f.objective->OnOkayClick();
        EXPECT_FALSE(f.registry->GetLevel(1)->locked);
        // These two log lines mark an unlock, the second naming the level that was opened.
        EXPECT_EQ(countLines(tw, "val"), 1);
        EXPECT_EQ(countLines(tw, "Temp :B"), 1);
        EXPECT_NE(PlayerPrefs::getString("GameState").find("\"locked\":false"), std::string::npos);
    }
    {
        TestWorld tw;
        LevelFlow f(tw, {level("A", 0, false), level("B", 0)}, 0, {0});
        f.brief();
        // Taken after the briefing, so that equality below shows that completing the level wrote
        // nothing.
        const std::string before = PlayerPrefs::getString("GameState");
        f.objective->OnOkayClick();
        EXPECT_TRUE(f.registry->GetLevel(1)->locked);
        EXPECT_EQ(PlayerPrefs::getString("GameState"), before);
        EXPECT_EQ(f.shownPanels(), Panels{"complete"});
    }
}

TEST(GamePlayHandlerTest, TheLastLevelUnlockingANextOneCompletesWithOneLineAndNoSave) {
    TestWorld tw;
    LevelFlow f(tw, {level("A", 0), level("Finale", 0, true)}, 1, {0, 0});
    // Level 1 would otherwise bring up the rate-us panel instead of the completion panel.
    PlayerPrefs::setInt("Rated", 1);
    f.brief();
    // Cleared so that the counts below cover only what completing the level logs.
    tw.log().clear();
    const std::string before = PlayerPrefs::getString("GameState");
    f.objective->OnOkayClick();
    EXPECT_EQ(f.shownPanels(), Panels{"complete"});
    EXPECT_EQ(PlayerPrefs::getString("GameState"), before);
    int lastLevelLines = 0;
    for (const auto& l : tw.log().lines())
        lastLevelLines += l.text.find("\"Finale\" is the last level") != std::string::npos;
    EXPECT_EQ(lastLevelLines, 1);
    // There is no level 2 to open, so the lines of an unlock must not appear either.
    EXPECT_EQ(countLines(tw, "val"), 0);
    EXPECT_EQ(tw.log().countLevel(LogLevel::Error), 0);
}

TEST(GamePlayHandlerTest, TooFewSpawnPointsSpawnWhatFitsLogTheLevelAndCanStillBeWon) {
    struct Case {
        std::vector<int> points;
        int spawned;
    };
    // Level 1 wants four soldiers. With {5, 2} it has two points and spawns two; with {5} it has
    // no entry and spawns none.
    for (const Case& c : {Case{{5, 2}, 2}, Case{{5}, 0}}) {
        SCOPED_TRACE(c.spawned);
        TestWorld tw;
        LevelFlow f(tw, {level("A", 5), level("Docks", 4)}, 1, c.points);
        f.brief();
        EXPECT_EQ(f.level->remaningEnemies, c.spawned);
        // The total drops along with the count of those left; if either kept the planned four, the
        // level would wait for kills that cannot come.
        EXPECT_EQ(f.level->totalEnemies, c.spawned);
        EXPECT_EQ(tw.log().countLevel(LogLevel::Warning), 1);
        bool named = false;
        for (const auto& l : tw.log().lines())
            named = named ||
                    (l.level == LogLevel::Warning && l.text.find("level 1 \"Docks\"") != std::string::npos);
        EXPECT_TRUE(named);
        f.objective->OnOkayClick(); // without soldiers this completes the level at once
        if (c.spawned > 0) {
            EXPECT_EQ(f.shownPanels(), Panels{});
            for (int n = 1; n <= c.spawned; ++n)
                f.kill(n);
            // Passes the four-second delay and leaves half a second for the panel to come up.
            tw.advance(4.5);
            ASSERT_EQ(f.heading(), "MISSION ACCOMPLISHED");
            f.objective->OnOkayClick();
        }
        // Both cases end on the rate-us panel, because this is level 1 and no rating is stored.
        EXPECT_EQ(f.shownPanels(), Panels{"rateUS"});
    }
}

TEST(GamePlayHandlerTest, DyingWithAVideoReadyOffersTheReviveAndWatchingItRestoresEveryForm) {
    TestWorld tw;
    kits::ads::AdsService* ads = adstest::place();
    GameObject::create("CustomAdsManager")->addComponent<game::CustomAdsManager>();
    gameplay_test::Forms forms;
    LevelFlow f(tw, {level("A", 1)}, 0, {1});
    f.brief();
    f.objective->OnOkayClick();
    // Puts one form dead and another nearly so, to show that the revive covers them all and not
    // just the one that fell.
    forms.robot()->currentHealth = 0;
    forms.robot()->isDead = true;
    forms.bikeHealth()->currentHealth = 3;
    game::reportPlayerKilled(); // what a form does two seconds after its health ran out
    EXPECT_EQ(Time::timeScale(), 0.f);
    EXPECT_EQ(f.shownPanels(), Panels{"revive"});
    tw.advance(5);
    EXPECT_EQ(f.shownPanels(), Panels{"revive"}); // frozen on the offer
    f.level->WatchVideoClick();
    EXPECT_EQ(ads->shown(AdOperation::ShowRewardedVideo, 7), 1);
    EXPECT_EQ(f.shownPanels(), Panels{});
    EXPECT_EQ(Time::timeScale(), 0.f) << "play waits under the video";
    // Closing the video is what lets time run again; the click alone only hides the offer.
    ads->closeAd();
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_EQ(forms.robot()->currentHealth, 150);
    EXPECT_FALSE(forms.robot()->isDead);
    EXPECT_EQ(forms.bikeHealth()->currentHealth, 150);
    EXPECT_EQ(forms.flyHealth()->currentHealth, 150);
}

TEST(GamePlayHandlerTest, DyingWithoutAVideoOrDecliningItFailsWithTheEndOfLevelInterstitial) {
    for (bool offered : {false, true}) {
        SCOPED_TRACE(offered);
        TestWorld tw;
        auto config = adstest::config();
        // The briefing takes about five seconds, 2.05 and then 3, so a video that needs 3 is ready
        // by the death and one that needs 1000 is not.
        config.rewardedVideoReadySeconds = offered ? 3 : 1000; // loaded by the time of death, or not
        kits::ads::AdsService* ads = adstest::place(config);
        GameObject::create("CustomAdsManager")->addComponent<game::CustomAdsManager>();
        LevelFlow f(tw, {level("A", 1)}, 0, {1});
        f.brief();
        f.objective->OnOkayClick();
        // Drops the calls made during the briefing, so the count at the end covers only the death.
        ads->clearJournal();
        f.level->OnPlayerKilled();
        if (offered) {
            EXPECT_EQ(f.shownPanels(), Panels{"revive"});
            // Declining leads to the same failure panel and the same single interstitial as having
            // no video to offer.
            f.level->LaterClick();
        }
        EXPECT_EQ(Time::timeScale(), 0.f);
        EXPECT_EQ(f.shownPanels(), Panels{"fail"});
        EXPECT_EQ(ads->count(AdOperation::ShowInterstitial, 6), 1);
    }
}

TEST(GamePlayHandlerTest, PauseStopsTheGameAndResumingAsksForTheEndOfLevelInterstitial) {
    TestWorld tw;
    kits::ads::AdsService* ads = adstest::place();
    GameObject::create("CustomAdsManager")->addComponent<game::CustomAdsManager>();
    LevelFlow f(tw, {level("A", 1)}, 0, {1});
    f.brief();
    f.objective->OnOkayClick();
    f.level->TogglePause();
    EXPECT_EQ(Time::timeScale(), 0.f);
    EXPECT_EQ(f.shownPanels(), Panels{"pause"});
    f.level->TogglePause();
    EXPECT_EQ(f.shownPanels(), Panels{});
    // The interstitial is asked for on resuming, not on pausing, and the clock starts again only
    // once it closes.
    EXPECT_EQ(ads->count(AdOperation::ShowInterstitial, 6), 1);
    ads->closeAd(); // play goes on when the ad closes
    EXPECT_EQ(Time::timeScale(), 1.f);
    // the pause key does nothing over the failure panel
    f.level->LevelFail();
    // The key toggles only between play and pause, so here it neither opens the pause panel nor
    // sets time running.
    f.level->TogglePause();
    EXPECT_EQ(f.shownPanels(), Panels{"fail"});
}

TEST(GamePlayHandlerTest, TheMenusBannerComesDownAsTheSceneStarts) {
    TestWorld tw;
    kits::ads::AdsService* ads = adstest::place();
    GameObject::create("CustomAdsManager")->addComponent<game::CustomAdsManager>();
    // Put up before the level exists, so the hiding checked below can only come from the level's
    // start.
    game::CustomAdsManager::ShowBannerAd(); // what the menu left up
    ASSERT_EQ(ads->bannerPlacement(), 0);
    LevelFlow f(tw, {level("A", 1)}, 0, {1});
    // One frame is enough: the banner goes at once and does not wait for the briefing.
    tw.frames(1);
    EXPECT_FALSE(ads->bannerPlacement().has_value());
    EXPECT_EQ(ads->count(AdOperation::HideBanner), 1);
    f.brief();
    f.objective->OnOkayClick();
    f.level->TogglePause();
    f.level->TogglePause();
    EXPECT_FALSE(ads->bannerPlacement().has_value()) << "nothing in play puts it back";
}

TEST(GamePlayHandlerTest, TheLevelGoesThroughOnePhaseAtATimeAndAFallEndsItOnce) {
    using game::CampaignPhase;
    TestWorld tw;
    kits::ads::AdsService* ads = adstest::place();
    GameObject::create("CustomAdsManager")->addComponent<game::CustomAdsManager>();
    LevelFlow f(tw, {level("A", 1)}, 0, {1});
    tw.frames(1);
    // The phase is Briefing from the first frame, before the start delay has brought the panel up.
    EXPECT_EQ(f.level->flow().phase(), CampaignPhase::Briefing);
    f.brief();
    f.objective->OnOkayClick();
    EXPECT_EQ(f.level->flow().phase(), CampaignPhase::Playing);
    // Reads as soldiers left out of the total.
    EXPECT_EQ(game::EnemiesLeftLabel::line(), "ENEMIES 1 / 1");

    // two forms' sequences report the same fall: one offer, and a report while it is up changes nothing
    game::reportPlayerKilled();
    EXPECT_EQ(f.level->flow().phase(), CampaignPhase::ReviveOffer);
    // Leaves only what the second report causes, so that a failure hidden behind the offer would
    // show up as an interstitial.
    ads->clearJournal();
    game::reportPlayerKilled();
    EXPECT_EQ(f.shownPanels(), Panels{"revive"});
    EXPECT_EQ(ads->count(AdOperation::ShowInterstitial, 6), 0) << "not failed behind the offer";
    f.level->TogglePause();
    EXPECT_EQ(f.shownPanels(), Panels{"revive"}) << "no pause over the offer";
    f.level->WatchVideoClick();
    // The phase returns to Playing on the click, while the clock waits for the video to close.
    EXPECT_EQ(f.level->flow().phase(), CampaignPhase::Playing);
    ads->closeAd(); // play goes on when the video closes
    EXPECT_EQ(Time::timeScale(), 1.f);

    f.kill(1);
    // The constant covers the wait after the last kill, and three more seconds let the panel
    // finish typing.
    tw.advance(GamePlayHandler::kAccomplishedDelay + 3);
    f.objective->OnOkayClick();
    EXPECT_EQ(f.level->flow().phase(), CampaignPhase::Won);
    game::reportPlayerKilled(); // a late report from a form shot as the level ended
    // Won is final: a late death brings no offer and does not stop the clock.
    EXPECT_EQ(f.level->flow().phase(), CampaignPhase::Won);
    EXPECT_EQ(Time::timeScale(), 1.f);
}
