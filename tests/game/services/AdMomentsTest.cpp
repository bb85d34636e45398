/*
 * Checks when the game asks for ads and when it holds back, reading the ads service's journal, the
 * log and the label texts under simulated time. The first group calls the static moments of
 * CustomAdsManager and looks at the operation and placement number that reach the service. The
 * second opens a level-complete panel whose countdown ends in an interstitial, and the third lets
 * a timed overlay count down to an announcement. Ads need time to load after the service is
 * placed, so how far a test advances the world first decides whether an ad is ready.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Text.h"
#include "game/services/CustomAdsManager.h"
#include "game/services/LevelCompleteAdShowing.h"
#include "game/services/TimeBasedAddHandler.h"
#include "tests/kits/ads/AdsTestSupport.h"

using namespace engine;
using engine::testing::TestWorld;
using game::CustomAdsManager;
using kits::ads::AdOperation;
using kits::ads::AdsService;

TEST(CustomAdsManagerTest, EachMomentAsksForItsPlacement) {
    struct Case {
        // Used only to label a failure through SCOPED_TRACE.
        const char* moment;
        std::function<void()> call;
        AdOperation operation;
        int placement;
    };
    const std::vector<Case> cases = {
        {"banner", CustomAdsManager::ShowBannerAd, AdOperation::ShowBanner, 0},
        {"main menu", CustomAdsManager::ShowMainMenuAd, AdOperation::ShowInterstitial, 1},
        {"robot selection", CustomAdsManager::ShowRobotSelectioAd, AdOperation::ShowInterstitial, 2},
        {"bike selection", CustomAdsManager::ShowBikeSelectioAd, AdOperation::ShowInterstitial, 3},
        {"level selection", CustomAdsManager::ShowLevelSelectioAd, AdOperation::ShowInterstitial, 4},
        {"level start", CustomAdsManager::ShowGPStartAdd, AdOperation::ShowInterstitial, 5},
        {"level end", CustomAdsManager::ShowGPEndAd, AdOperation::ShowInterstitial, 6},
        {"level end ready?", [] { CustomAdsManager::CheckGpAdLoaded(); }, AdOperation::InterstitialAvailable,
         6},
        {"revive", CustomAdsManager::ShowRewardedVideo, AdOperation::ShowRewardedVideo, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        // A new world for each case, so that neither loaded ads nor journal entries carry over
        // from the moment before.
        TestWorld tw;
        AdsService* ads = adstest::place();
        tw.advance(3.5);
        // Drops the entries made while the service started up, so whatever c.call() causes is the
        // first entry.
        ads->clearJournal();
        c.call();
        // One entry exactly: a moment makes its own request and no extra query or load. The ASSERT
        // also protects the back() calls below from an empty journal.
        ASSERT_EQ(ads->journal().size(), 1u);
        EXPECT_EQ(ads->journal().back().operation, c.operation);
        EXPECT_EQ(ads->journal().back().placement, c.placement);
        EXPECT_TRUE(ads->journal().back().result); // every placement is ready after 3.5 s
        EXPECT_EQ(tw.log().countLevel(LogLevel::Warning), 0);
    }
}

TEST(CustomAdsManagerTest, RewardedQueryAnswersTheAvailabilityBeforeItsLoadRequest) {
    TestWorld tw;
    AdsService* ads = adstest::place();
    // The query also asks for a load, but it answers with the state found before that request, so
    // the first answer is false.
    EXPECT_FALSE(CustomAdsManager::isRewardedVideoLoaded());
    ASSERT_EQ(ads->journal().size(), 3u); // initialise, query, load
    EXPECT_EQ(ads->journal()[1].operation, AdOperation::RewardedVideoAvailable);
    EXPECT_EQ(ads->journal()[2].operation, AdOperation::LoadRewardedVideo);
    EXPECT_EQ(ads->journal()[2].placement, 7);
    tw.advance(3.1);
    EXPECT_TRUE(CustomAdsManager::isRewardedVideoLoaded());
    // The second query asked for a load as well, although its answer was already true: one request
    // per query, two in total.
    EXPECT_EQ(ads->count(AdOperation::LoadRewardedVideo, 7), 2);
    // the revive video goes up; the next one needs its own loading time
    CustomAdsManager::ShowRewardedVideo();
    EXPECT_EQ(ads->shown(AdOperation::ShowRewardedVideo, 7), 1);
    EXPECT_FALSE(CustomAdsManager::isRewardedVideoLoaded());
}

TEST(CustomAdsManagerTest, WithoutAnAdsServiceShowsDoNothingAndQueriesAnswerFalse) {
    TestWorld tw;
    // The manager is there but no ads service is placed, so its calls have nothing to reach.
    GameObject::create("CustomAdsManager")->addComponent<CustomAdsManager>();
    // Long enough for ads to have loaded if there were a service; the false answers below are
    // therefore not a matter of waiting.
    tw.advance(10);
    CustomAdsManager::ShowBannerAd();
    CustomAdsManager::ShowMainMenuAd();
    CustomAdsManager::ShowGPEndAd();
    CustomAdsManager::ShowRewardedVideo();
    EXPECT_FALSE(CustomAdsManager::isRewardedVideoLoaded());
    EXPECT_FALSE(CustomAdsManager::CheckGpAdLoaded());
    EXPECT_EQ(tw.log().countLevel(LogLevel::Error), 0);
}

TEST(CustomAdsManagerTest, TheFirstManagerStaysAcrossScenesAndALaterOneRemovesItself) {
    TestWorld tw;
    // Each load of this scene creates another manager, so the second visit produces the duplicate
    // that has to go.
    SceneManager::registerScene("Consent",
                                [] { GameObject::create("ads")->addComponent<CustomAdsManager>(); });
    SceneManager::registerScene("MainMenu", [] {});
    ASSERT_TRUE(SceneManager::loadSceneNow("Consent"));
    CustomAdsManager* first = CustomAdsManager::instance();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(SceneManager::loadSceneNow("MainMenu"));
    // "MainMenu" creates nothing itself, so an unchanged instance means that the first manager
    // outlived its own scene.
    EXPECT_EQ(CustomAdsManager::instance(), first);
    ASSERT_TRUE(SceneManager::loadSceneNow("Consent"));
    // Gives the duplicate a frame to disappear before the managers are counted.
    tw.frames(1);
    EXPECT_EQ(CustomAdsManager::instance(), first);
    // The instance check alone would pass with an idle second manager still in the world; the
    // count rules that out.
    EXPECT_EQ(World::get().findObjectsOfType<CustomAdsManager>().size(), 1u);
}

namespace {

// The menu's ad moment at its start, as the campaign menu runs it.
class MenuStart : public Behaviour {
protected:
    void start() override {
        // showMainMenuAd() returns a reference to the shared flag. A true value means that this
        // visit goes without the interstitial, and clearing it here limits the skip to a single
        // visit.
        if (CustomAdsManager::showMainMenuAd()) {
            CustomAdsManager::showMainMenuAd() = false;
        } else {
            CustomAdsManager::ShowMainMenuAd();
        }
        // Outside the branch, so the banner is requested on a skipped visit too.
        CustomAdsManager::ShowBannerAd();
    }
};

} // namespace

TEST(CustomAdsManagerTest, ACompletedLevelSkipsExactlyOneMainMenuInterstitial) {
    TestWorld tw;
    // Filled in by the "Consent" scene builder, so it is usable only once that scene has loaded.
    // The later scenes go on using the same service.
    AdsService* ads = nullptr;
    SceneManager::registerScene("Consent", [&] {
        GameObject::create("CustomAdsManager")->addComponent<CustomAdsManager>();
        ads = adstest::place();
    });
    SceneManager::registerScene("MainMenu", [] { GameObject::create("menu")->addComponent<MenuStart>(); });
    SceneManager::registerScene("GamePlay", [] {});
    ASSERT_TRUE(SceneManager::loadSceneNow("Consent"));
    EXPECT_FALSE(CustomAdsManager::showMainMenuAd());
    tw.advance(2.5); // the first interstitials have loaded

    // One full menu visit: two frames let MenuStart run, then an open ad is closed and the next
    // one gets time to load. Without the final wait a missing ad on the next visit could be
    // mistaken for a skip.
    auto visitMenu = [&] {
        SceneManager::loadSceneNow("MainMenu");
        tw.frames(2);
        ads->closeAd();
        tw.advance(2.5); // the next interstitial has loaded
    };
    visitMenu();
    EXPECT_EQ(ads->count(AdOperation::ShowInterstitial, 1), 1);

    SceneManager::loadSceneNow("GamePlay");
    // Stands for the end of a level; the test sets the flag directly and plays nothing.
    CustomAdsManager::showMainMenuAd() = true; // the level was completed
    visitMenu();
    EXPECT_EQ(ads->count(AdOperation::ShowInterstitial, 1), 1); // skipped this time
    EXPECT_EQ(ads->shown(AdOperation::ShowBanner, 0), 2);       // the banner still shows
    EXPECT_FALSE(CustomAdsManager::showMainMenuAd());

    SceneManager::loadSceneNow("GamePlay");
    visitMenu();
    // Three visits give 1, then still 1, then 2: the flag cost one interstitial and the next visit
    // was back to normal.
    EXPECT_EQ(ads->count(AdOperation::ShowInterstitial, 1), 2);
    EXPECT_EQ(ads->shown(AdOperation::ShowInterstitial, 1), 2);
}

namespace {

// A level-complete panel: the waiting screen with its label, and two buttons.
struct CompletePanel {
    GameObject* root;
    game::LevelCompleteAdShowing* showing;
    GameObject* panel;
    ui::Text* label;
    std::vector<GameObject*> buttons;

    explicit CompletePanel(bool testing = false) {
        root = GameObject::create("levelCompletePanel");
        // Inactive before the component is added, so the ad check and the countdown wait until a
        // test activates root with all fields already set.
        root->setActive(false);
        showing = root->addComponent<game::LevelCompleteAdShowing>();
        showing->testing = testing;
        panel = GameObject::create("panel");
        panel->transform()->setParent(root->transform(), false);
        label = GameObject::create("showText")->addComponent<ui::Text>();
        label->transform()->setParent(panel->transform(), false);
        for (const char* name : {"OnMainMenu", "OnRestart"}) {
            GameObject* b = GameObject::create(name);
            b->transform()->setParent(root->transform(), false);
            buttons.push_back(b);
            // The component gets the same two objects that the test watches, so buttons and
            // objButton must stay in step.
            showing->objButton.push_back(b);
        }
        showing->panel = panel;
        showing->showText = label;
    }
    // Not the opposite of buttonsHidden(): with just one button on, both answers are false, so a
    // half-switched panel fails either expectation.
    bool buttonsShown() const { return buttons[0]->activeSelf() && buttons[1]->activeSelf(); }
    bool buttonsHidden() const { return !buttons[0]->activeSelf() && !buttons[1]->activeSelf(); }
};

} // namespace

TEST(LevelCompleteAdShowingTest, WithoutAReadyAdTheButtonsShowAtOnceAndNoAdIsRequested) {
    TestWorld tw;
    AdsService* ads = adstest::place(); // nothing is ready during the first 2 s
    CompletePanel p;
    p.root->setActive(true);
    EXPECT_TRUE(p.buttonsShown());
    EXPECT_FALSE(p.panel->activeSelf());
    // An ad becomes ready during this wait, yet none may be requested: the choice is made once,
    // when the panel opens.
    tw.advance(5);
    EXPECT_EQ(ads->count(AdOperation::ShowInterstitial), 0);
    EXPECT_TRUE(p.buttonsShown());
}

TEST(LevelCompleteAdShowingTest, WithAReadyAdTheButtonsFollowTheAdAfterThreeRealSeconds) {
    // Scale 0 would freeze a countdown based on game time, so the same expectations under both
    // scales prove that it runs on real time.
    for (float timeScale : {1.f, 0.f}) {
        SCOPED_TRACE(timeScale);
        TestWorld tw;
        AdsService* ads = adstest::place();
        tw.advance(2.5);
        tw.setTimeScale(timeScale); // the level-complete screen also counts while the game is paused
        CompletePanel p;
        p.root->setActive(true);
        EXPECT_TRUE(p.buttonsHidden());
        EXPECT_TRUE(p.panel->activeSelf());
        EXPECT_EQ(p.label->text(), "3");
        // The waits add up to 1.05, 2.05, 2.95 and 3.05 s. Each lands just past a tick, except
        // 2.95, which checks that buttons and ad are still held back right before the end.
        tw.advance(1.05);
        EXPECT_EQ(p.label->text(), "2");
        tw.advance(1.0);
        EXPECT_EQ(p.label->text(), "1");
        tw.advance(0.9);
        EXPECT_TRUE(p.buttonsHidden());
        EXPECT_EQ(ads->count(AdOperation::ShowInterstitial, 6), 0);
        tw.advance(0.1);
        EXPECT_EQ(ads->shown(AdOperation::ShowInterstitial, 6), 1);
        EXPECT_TRUE(p.buttonsShown());
        EXPECT_FALSE(p.panel->activeSelf());
        // Stops the test here if no ad is up, since the next line dereferences the optional.
        ASSERT_TRUE(ads->shownAd().has_value());
        EXPECT_EQ(ads->shownAd()->placement, 6);
    }
}

TEST(LevelCompleteAdShowingTest, TestingForcesTheCountdownWithoutAReadyAd) {
    TestWorld tw;
    AdsService* ads = adstest::place();
    // No time has passed since the service was placed, so no ad is ready, and only the testing
    // flag can start this countdown.
    CompletePanel p(/*testing=*/true);
    p.root->setActive(true);
    EXPECT_TRUE(p.buttonsHidden());
    EXPECT_EQ(p.label->text(), "3");
    tw.advance(3.05);
    EXPECT_TRUE(p.buttonsShown());
    EXPECT_EQ(ads->count(AdOperation::ShowInterstitial, 6), 1);
}

TEST(LevelCompleteAdShowingTest, ClosingThePanelStopsTheCountdownAndReopeningStartsAgain) {
    TestWorld tw;
    AdsService* ads = adstest::place();
    tw.advance(2.5);
    CompletePanel p;
    p.root->setActive(true);
    // Half of the 3 s countdown; the label has left "3" by now, which makes the fresh "3" after
    // reopening meaningful.
    tw.advance(1.5);
    p.root->setActive(false);
    // 1.5 s plus 3 s is beyond the full countdown, so one that kept running while closed would
    // have requested its ad by now.
    tw.advance(3);
    EXPECT_EQ(ads->count(AdOperation::ShowInterstitial), 0);
    p.root->setActive(true);
    EXPECT_EQ(p.label->text(), "3");
    tw.advance(3.05);
    EXPECT_EQ(ads->shown(AdOperation::ShowInterstitial, 6), 1);
    EXPECT_TRUE(p.buttonsShown());
}

namespace {

// The timed handler with its overlay and the screens it watches. Unlike CompletePanel the root is
// active from the start, so the 100 s wait begins without any further call.
struct TimedOverlay {
    game::TimeBasedAddHandler* handler;
    GameObject* canvas;
    ui::Text* text;
    std::vector<GameObject*> watched;

    explicit TimedOverlay(int watchedCount) {
        GameObject* root = GameObject::create("TimeBasedAddHandler");
        handler = root->addComponent<game::TimeBasedAddHandler>();
        canvas = GameObject::create("CanvasforAdd");
        canvas->setActive(false);
        text = GameObject::create("TextforAdd")->addComponent<ui::Text>();
        text->transform()->setParent(canvas->transform(), false);
        handler->CanvasforAdd = canvas;
        handler->TextforAdd = text;
        // A count of 0 leaves UIs empty, which the last test relies on.
        for (int i = 0; i < watchedCount; ++i) {
            GameObject* ui = GameObject::create("watched " + std::to_string(i));
            ui->setActive(false);
            watched.push_back(ui);
            handler->UIs.push_back(ui);
        }
    }
};

} // namespace

TEST(TimeBasedAddHandlerTest, CountsDownEveryHundredSecondsAndAnnouncesTheAd) {
    TestWorld tw;
    TimedOverlay o(2);
    // The second argument is the frame length: 0.1 s steps keep the long wait cheap and still fine
    // enough for the checks around the 100 s mark.
    tw.advance(99.8, 0.1);
    EXPECT_FALSE(tw.log().contains("In showAdd"));
    EXPECT_FALSE(o.canvas->activeSelf());
    // Now at 100.25 s. The following one-second waits read the label at 101.25 and 102.25 s, and
    // at 103.25 s the overlay has gone.
    tw.advance(0.45, 0.1);
    EXPECT_TRUE(o.canvas->activeSelf());
    EXPECT_EQ(o.text->text(), "Showing Add In 3");
    tw.advance(1, 0.1);
    EXPECT_EQ(o.text->text(), "Showing Add In 2");
    tw.advance(1, 0.1);
    EXPECT_EQ(o.text->text(), "Showing Add In 1");
    tw.advance(1, 0.1);
    EXPECT_FALSE(o.canvas->activeSelf());
    std::vector<std::string> lines;
    for (const auto& l : tw.log().lines())
        lines.push_back(l.text);
    // Compares the whole log, so a missing, repeated, extra or reordered line fails.
    EXPECT_EQ(lines, (std::vector<std::string>{"In showAdd", "In AddCheck1", "In AddCheck2", "In Add",
                                               "Showing Time Based Add"}));
    // the next countdown comes 100 s after this one ended
    tw.advance(99.75, 0.1);
    // The first count ended a little after 103 s. At 203.0 s the second has not begun, and 0.4 s
    // later it has.
    EXPECT_EQ(tw.log().count("In showAdd"), 1);
    tw.advance(0.4, 0.1);
    EXPECT_EQ(tw.log().count("In showAdd"), 2);
    EXPECT_TRUE(o.canvas->activeSelf());
}

TEST(TimeBasedAddHandlerTest, AWatchedScreenKeepsTheOverlayAwayOrAbortsIt) {
    struct Case {
        const char* what;
        double activateAt; // seconds after the start
        int watchedIndex;
        double abortedBy; // a little after the check that fails
    };
    // Any watched screen counts, not only the last one in the list.
    const std::vector<Case> cases = {
        {"up at the 100 s mark", 50, 0, 100.45},
        {"comes up during the count", 101.5, 0, 102.45},
        {"the last one comes up during the count", 100.5, 2, 101.45},
    };
    // Turns a time since the world's start into a relative advance. The target must lie ahead of
    // the current time, so the calls in each case go in rising order.
    auto until = [](TestWorld& tw, double t) { tw.advance(t - tw.world().time().unscaledTime, 0.1); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld tw;
        TimedOverlay o(3);
        until(tw, c.activateAt);
        // In the second case the screen comes up at 101.5 s, between two checks. The overlay is
        // still up then, and the check at about 102 s takes it away, before abortedBy at 102.45.
        o.watched[static_cast<std::size_t>(c.watchedIndex)]->setActive(true);
        until(tw, c.abortedBy);
        EXPECT_FALSE(o.canvas->activeSelf());
        EXPECT_FALSE(o.handler->UICheck);
        // Remembered so that the later expectations can ask for "no more yet" and "one more"
        // whatever the number is so far.
        const int checks = tw.log().count("In showAdd");
        // Longer than the rest of any 3 s count, so a countdown that had merely hidden its overlay
        // would have logged its end by now.
        until(tw, c.abortedBy + 5);
        EXPECT_FALSE(tw.log().contains("In Add"));
        EXPECT_FALSE(tw.log().contains("Showing Time Based Add"));
        // the chain waits another 100 s, then counts again once the screen has gone
        o.watched[static_cast<std::size_t>(c.watchedIndex)]->setActive(false);
        // For the first case this is 199.75 s, just short of the next check; the wait to 200.65 s
        // then goes past it.
        until(tw, c.abortedBy + 99.3);
        EXPECT_EQ(tw.log().count("In showAdd"), checks);
        until(tw, c.abortedBy + 100.2);
        EXPECT_EQ(tw.log().count("In showAdd"), checks + 1);
        EXPECT_TRUE(o.canvas->activeSelf());
    }
}

TEST(TimeBasedAddHandlerTest, PausedGameStopsTheChainAndSlowMotionShowsNoAnnouncement) {
    TestWorld tw;
    TimedOverlay o(0); // an empty list passes the watch check
    tw.setTimeScale(0);
    // Three intervals of real time but no game time at all, so the first check never comes.
    tw.advance(300, 0.25);
    EXPECT_FALSE(tw.log().contains("In showAdd"));
    tw.setTimeScale(0.5f);
    // The 100 s wait and the 3 s count fit into 103.5 s of game time, so the count ends; at half
    // speed the announcement must still stay out of the log.
    tw.advance(207, 0.25); // 103.5 s of game time
    EXPECT_TRUE(tw.log().contains("In Add"));
    EXPECT_FALSE(tw.log().contains("Showing Time Based Add"));
    EXPECT_TRUE(o.handler->UICheck);
}
