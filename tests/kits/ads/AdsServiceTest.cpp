/*
 * Checks the ads service against its configuration, its clock and the game running behind it. Most
 * tests place a service with the short delays of AdsTestSupport.h, advance the test world until
 * placements are ready, then ask for an ad and look at the shown ad, the journal or the log.
 * Initialisation has to come before the waiting, because nothing can be shown without it. Later
 * tests put buttons, timers, sound and keys behind the card to see that they are held while it is
 * up and work again once it closes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RecordingUiPainter.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "kits/ads/AdOverlay.h"
#include "kits/ads/AdsConfig.h"
#include "kits/ads/AdsService.h"
#include "kits/touch/InputBindings.h"
#include "tests/kits/ads/AdsTestSupport.h"

using namespace engine;
using engine::testing::TestWorld;
using namespace kits::ads;

// Placement numbers are indexes into this list, so the order matters as much as the kinds: 0 is
// the banner, 1 to 6 are interstitials, 7 and 8 are rewarded videos. The shared test configuration
// stops at 7.
TEST(AdsConfigTest, TheShippedConfigurationServesTheGamesNinePlacements) {
    TestWorld tw({.dataDir = IP_ASSETS_DIR});
    auto config = AdsConfig::loadShipped();
    ASSERT_TRUE(config.ok()) << config.error;
    ASSERT_EQ(config->placements.size(), 9u);
    EXPECT_EQ(config->placements[0].kind, AdKind::Banner);
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(config->placements[static_cast<std::size_t>(i)].kind, AdKind::Interstitial) << i;
    EXPECT_EQ(config->placements[7].kind, AdKind::RewardedVideo);
    EXPECT_EQ(config->placements[8].kind, AdKind::RewardedVideo) << "the garage shop's coin video";
    EXPECT_GT(config->adCardSeconds, 0);
    EXPECT_GT(config->interstitialIntervalSeconds, 0) << "players are shown one interstitial at a time";

    // a service made without a configuration reads this one
    auto* service = GameObject::create("ads")->addComponent<AdsService>();
    EXPECT_EQ(service->config().placements.size(), 9u);
}

TEST(AdsConfigTest, MalformedConfigurationsAreRefused) {
    // One text for each way to fail: no JSON at all, an unknown kind, placements that are not an
    // array, a negative delay, and a card time of zero.
    const std::vector<std::string> texts = {
        "not json",
        R"({"placements":[{"name":"x","kind":"popup"}]})",
        R"({"placements":{"name":"x"}})",
        R"({"interstitialReadySeconds":-1,"placements":[]})",
        R"({"adCardSeconds":0,"placements":[]})",
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        auto config = AdsConfig::parse(text);
        EXPECT_FALSE(config.ok());
        EXPECT_FALSE(config.error.empty());
    }
    // Settings left out of the text keep the defaults of AdsConfig, so a file naming just its
    // placements is accepted.
    auto partial = AdsConfig::parse(R"({"placements":[{"name":"Revive","kind":"rewardedVideo"}]})");
    ASSERT_TRUE(partial.ok()) << partial.error;
    EXPECT_EQ(partial->placements[0].kind, AdKind::RewardedVideo);
    EXPECT_EQ(partial->adCardSeconds, AdsConfig{}.adCardSeconds);
}

TEST(AdsServiceTest, WithoutItsConfigurationTheServiceShowsNothing) {
    TestWorld tw; // an empty data folder
    auto* service = GameObject::create("ads")->addComponent<AdsService>();
    // The error is logged as the component is added, before initialize() is called. The later
    // calls must then be harmless and leave no ad up.
    EXPECT_EQ(tw.log().countLevel(LogLevel::Error), 1);
    service->initialize(true);
    tw.advance(10);
    service->showInterstitial(1);
    EXPECT_FALSE(service->isInterstitialAvailable(1));
    EXPECT_FALSE(service->shownAd().has_value());
}

TEST(AdsServiceTest, InitialisesOnceAndPersonalisesOnlyWithConsent) {
    for (bool consent : {true, false}) {
        SCOPED_TRACE(consent);
        TestWorld tw;
        AdsService* ads = adstest::place(adstest::config(), false);
        // Five seconds is longer than both loading delays, 2 s and 3 s, so the refusal below can
        // only come from the missing initialisation.
        tw.advance(5);
        ads->showInterstitial(1); // before initialisation: nothing
        EXPECT_FALSE(ads->isInterstitialAvailable(1));
        EXPECT_EQ(ads->shown(AdOperation::ShowInterstitial), 0);

        ads->initialize(consent);
        // The second call carries the opposite consent, so if it took effect isPersonalized()
        // would flip. It must not be counted either.
        ads->initialize(!consent);
        EXPECT_TRUE(ads->isInitialized());
        EXPECT_EQ(ads->isPersonalized(), consent);
        EXPECT_EQ(ads->count(AdOperation::Initialize), 1);
        EXPECT_TRUE(tw.log().contains(
            LogLevel::Info, consent ? "Ads: initialised with the player's consent: personalised ads"
                                    : "Ads: initialised without the player's consent: non-personalised ads"));
    }
}

TEST(AdsServiceTest, AdsBecomeReadyAfterTheirDelaysInRealTimeAndAgainAfterEachShow) {
    TestWorld tw;
    AdsService* ads = adstest::place();
    tw.setTimeScale(0); // loading does not depend on the game's clock
    // Initialisation starts the loading at 0 s. At 1.9 s nothing is ready, at 2.1 s the
    // interstitials are, and at 3.1 s the rewarded video, whose delay is 3 s, has joined them.
    tw.advance(1.9);
    EXPECT_FALSE(ads->isInterstitialAvailable(6));
    tw.advance(0.2);
    EXPECT_TRUE(ads->isInterstitialAvailable(6));
    EXPECT_TRUE(ads->isInterstitialAvailable(1));
    EXPECT_FALSE(ads->isRewardedVideoAvailable(7));
    tw.advance(1);
    EXPECT_TRUE(ads->isRewardedVideoAvailable(7));

    ads->showInterstitial(6);
    ASSERT_TRUE(ads->shownAd().has_value());
    EXPECT_EQ(ads->shownAd()->kind, AdKind::Interstitial);
    // while the card is up nothing else can be shown
    EXPECT_FALSE(ads->isInterstitialAvailable(1));
    ads->showRewardedVideo(7);
    // shown() counts ads that really went up, so the refused request leaves it at 0.
    EXPECT_EQ(ads->shown(AdOperation::ShowRewardedVideo), 0);

    // the card closes on its own after 5 s of real time, even while the game is paused
    tw.advance(4.9);
    EXPECT_TRUE(ads->shownAd().has_value());
    tw.advance(0.2);
    EXPECT_FALSE(ads->shownAd().has_value());
    // A card that runs out is recorded as a close of its placement, just as one closed by a call
    // would be.
    EXPECT_EQ(ads->count(AdOperation::CloseAd, 6), 1);
    // the shown placement has reloaded 2 s after its show; the others stayed ready
    EXPECT_TRUE(ads->isInterstitialAvailable(6));
    EXPECT_TRUE(ads->isInterstitialAvailable(1));
    // Shown and closed at once, placement 6 has only begun its 2 s reload, while 5 has been ready
    // all along. The refusal therefore belongs to the placement and not to the service as a whole.
    ads->showInterstitial(6);
    ads->closeAd();
    EXPECT_FALSE(ads->isInterstitialAvailable(6));
    EXPECT_TRUE(ads->isInterstitialAvailable(5));
}

TEST(AdsServiceTest, RequestsForTheWrongKindOrAnUnknownPlacementAreRefused) {
    TestWorld tw;
    AdsService* ads = adstest::place();
    // Four seconds makes every loaded placement ready, so wrong kinds and numbers are the sole
    // reason for the refusals. Log and journal are emptied next so that the counts below start
    // from zero.
    tw.advance(4);
    tw.log().clear();
    ads->clearJournal();
    // Placement 0 is a banner, 7 a rewarded video, 6 and 3 interstitials, and 8 and -1 lie outside
    // the list of eight.
    ads->showInterstitial(0);
    ads->showInterstitial(7);
    ads->showRewardedVideo(6);
    ads->showBanner(3);
    ads->showInterstitial(8);
    ads->showInterstitial(-1);
    EXPECT_FALSE(ads->isRewardedVideoAvailable(1));
    EXPECT_FALSE(ads->shownAd().has_value());
    EXPECT_FALSE(ads->bannerPlacement().has_value());
    // Six show requests and one availability question make seven. Each refusal is warned about
    // once and still enters the journal.
    EXPECT_EQ(tw.log().countLevel(LogLevel::Warning), 7);
    EXPECT_TRUE(tw.log().containsFragment("placement 8 is not configured"));
    EXPECT_EQ(ads->journal().size(), 7u);
}

// A menu asks every frame whether a video is ready: a long run keeps the recent requests only, counts
// what it let go, and still answers for the whole run.
TEST(AdsServiceTest, TheJournalKeepsTheRecentRequestsAndCountsEveryOne) {
    TestWorld tw;
    AdsService* ads = adstest::place();
    tw.advance(4);
    const std::size_t limit = AdsService::kJournalLimit;
    ads->showInterstitial(1);
    ads->closeAd();
    // Three times the limit pushes the initialisation, the first show and its close out of the
    // journal, so the totals below cannot be read from the entries that are left.
    for (std::size_t i = 0; i < 3 * limit; ++i)
        ads->isRewardedVideoAvailable(7);
    ads->showInterstitial(6);
    ASSERT_TRUE(ads->shownAd().has_value());

    EXPECT_EQ(ads->journal().size(), limit);
    // The run makes 3 * limit questions and four other calls, the last being the show of placement
    // 6. The journal holds limit of them and the rest were dropped.
    EXPECT_EQ(ads->droppedCalls(), 3 * limit + 4 - limit); // initialisation, the first show and its close
    EXPECT_EQ(ads->journal().back().operation, AdOperation::ShowInterstitial) << "the newest is kept";
    EXPECT_EQ(ads->count(AdOperation::RewardedVideoAvailable, 7), int(3 * limit));
    EXPECT_EQ(ads->count(AdOperation::Initialize), 1);
    EXPECT_EQ(ads->shown(AdOperation::ShowInterstitial), 2) << "a show that left the journal still counts";
    EXPECT_EQ(ads->shown(AdOperation::ShowInterstitial, 1), 1);
    EXPECT_EQ(ads->count(AdOperation::CloseAd, 1), 1);

    // A limit of 0 still keeps the newest entry, and lowering the limit trims the journal at once.
    ads->setJournalLimit(0);
    ASSERT_EQ(ads->journal().size(), 1u);
    EXPECT_EQ(ads->journal().back().operation, AdOperation::ShowInterstitial);
    // Clearing also resets the dropped count and the running totals, unlike trimming, which leaves
    // the totals alone.
    ads->clearJournal();
    EXPECT_TRUE(ads->journal().empty());
    EXPECT_EQ(ads->droppedCalls(), 0u);
    EXPECT_EQ(ads->count(AdOperation::RewardedVideoAvailable), 0);
}

TEST(AdsServiceTest, TheCardAndBannerAreOnScreenObjectsWithACloseButton) {
    TestWorld tw;
    AdsService* ads = adstest::place();
    AdOverlay* overlay = ads->overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->card()->activeSelf());
    // The button exists from the start but sits on an inactive card, and findButton does not
    // return it until the card is up.
    EXPECT_EQ(ui::findButton("closeAd"), nullptr);

    // The banner goes up without any waiting, while the interstitial below needs its 2 s.
    ads->showBanner(0);
    EXPECT_EQ(ads->bannerPlacement(), 0);
    EXPECT_TRUE(overlay->banner()->activeSelf());
    tw.advance(2.5);
    ads->showInterstitial(4);
    EXPECT_TRUE(overlay->card()->activeSelf());
    auto texts = overlay->card()->getComponentsInChildren<ui::Text>();
    // The text components are collected once, but their strings are read at each call, so the same
    // list follows the countdown.
    auto shows = [&](const std::string& s) {
        for (auto* t : texts)
            if (t->text() == s) return true;
        return false;
    };
    EXPECT_TRUE(shows("Level selection"));
    EXPECT_TRUE(shows("Closes in 5"));
    // After 1.5 s of the 5 there are 3.5 s left, and the card shows 4: the countdown rounds up.
    tw.advance(1.5);
    EXPECT_TRUE(shows("Closes in 4"));

    ui::Button* close = ui::findButton("closeAd");
    ASSERT_NE(close, nullptr);
    close->press();
    EXPECT_FALSE(ads->shownAd().has_value());
    EXPECT_FALSE(overlay->card()->activeSelf());
    EXPECT_TRUE(overlay->banner()->activeSelf()); // the banner stays until hidden
    ads->hideBanner();
    EXPECT_FALSE(overlay->banner()->activeSelf());
    EXPECT_FALSE(ads->bannerPlacement().has_value());
}

TEST(AdsServiceTest, TheFirstServiceStaysAcrossScenesAndAnotherOneRemovesItself) {
    TestWorld tw;
    SceneManager::registerScene(
        "Consent", [] { GameObject::create("ads")->addComponent<AdsService>(adstest::config()); });
    SceneManager::registerScene("MainMenu", [] {});
    ASSERT_TRUE(SceneManager::loadSceneNow("Consent"));
    AdsService* first = AdsService::instance();
    ASSERT_NE(first, nullptr);
    // Initialising the first service gives it a state that a fresh replacement would lack, which
    // the check on isInitialized() relies on.
    first->initialize(false);
    ASSERT_TRUE(SceneManager::loadSceneNow("MainMenu"));
    // Building this scene again adds a second service while the first is still alive. A frame is
    // run before counting, by which time the newcomer must be gone.
    ASSERT_TRUE(SceneManager::loadSceneNow("Consent"));
    tw.frames(1);
    EXPECT_EQ(AdsService::instance(), first);
    EXPECT_EQ(World::get().findObjectsOfType<AdsService>().size(), 1u);
    EXPECT_TRUE(first->isInitialized());
    // the card and banner survive with their service
    ASSERT_NE(first->overlay()->card(), nullptr);

    // Once the surviving service is destroyed, instance() must return null and not a stale
    // pointer.
    destroy(first->gameObject());
    tw.frames(1);
    EXPECT_EQ(AdsService::instance(), nullptr);
}

TEST(AdsServiceTest, TheCardIsPaintedOverTheGameAndTakesItsTaps) {
    TestWorld tw;
    AdsService* ads = adstest::place();
    // a game button filling the screen underneath
    GameObject* gameCanvas = GameObject::create("gameCanvas");
    gameCanvas->addComponent<ui::Canvas>();
    GameObject* play = GameObject::create("OnPlay");
    play->transform()->setParent(gameCanvas->transform(), false);
    // Stretched over the whole canvas, the button lies under every point of the card, so a tap the
    // card let through would raise plays.
    play->addComponent<ui::RectTransform>()->stretch();
    play->addComponent<ui::Image>();
    int plays = 0;
    play->addComponent<ui::Button>()->onClick().addListener([&] { ++plays; });
    tw.advance(2.5);
    ads->showInterstitial(1);
    tw.frames(1);

    RecordingUiPainter painter;
    ui::UiSystem::ensure().paint(painter);
    auto strings = painter.textStrings();
    ASSERT_FALSE(strings.empty());
    EXPECT_EQ(strings.back(), "X"); // the card is drawn last, on top
    EXPECT_NE(std::find(strings.begin(), strings.end(), "Main menu"), strings.end());

    // Queued taps are handled in the next frame, which is why a frame follows each of them.
    ui::UiSystem::queueTap({640.f, 200.f}); // on the card, away from its close button
    tw.frames(1);
    EXPECT_EQ(plays, 0);
    EXPECT_TRUE(ads->shownAd().has_value());

    const ui::Rect close = ui::findButton("closeAd")->getComponent<ui::RectTransform>()->worldRect();
    ui::UiSystem::queueTap(close.min() + close.size() * 0.5f);
    tw.frames(1);
    EXPECT_FALSE(ads->shownAd().has_value());
    // The same point as the first tap now reaches the game's button, which proves that the card
    // held the first one back and that the position was not simply a miss.
    ui::UiSystem::queueTap({640.f, 200.f});
    tw.frames(1);
    EXPECT_EQ(plays, 1);
}

// A full-screen ad is the phone's pause: the clocks, the sound and the game's controls stop while it is up
// and come back as the game left them; what the game writes meanwhile (a revive's time scale) waits.
TEST(AdsServiceTest, AFullScreenAdPausesTheGameUntilItCloses) {
    TestWorld tw;
    AdsService* ads = adstest::place();
    tw.advance(3.5);
    int ticks = 0;
    auto* clock = GameObject::create("clock")->addComponent<engine::Behaviour>();
    // This timer runs on the game's clock, so a stopped clock shows up as a tick count that no
    // longer grows.
    clock->invokeRepeating("tick", 0.1f, 0.1f, [&] { ++ticks; });
    Input::queue({InputEvent::Kind::KeyDown, KeyCode::W});
    tw.frames(1);
    ASSERT_TRUE(kits::touch::InputBindings::axis("Vertical") > 0);

    ads->showRewardedVideo(7);
    // Written while the ad holds the clock at 0: timeScale() must go on reading 0 until the card
    // closes and then give this 1.
    Time::setTimeScale(1); // the revive is granted at the request
    const int ticksAtShow = ticks;
    tw.advance(2);
    EXPECT_EQ(ticks, ticksAtShow);
    EXPECT_EQ(Time::timeScale(), 0.f);
    EXPECT_TRUE(Audio::allPaused());
    EXPECT_EQ(kits::touch::InputBindings::axis("Vertical"), 0.f)
        << "the key held when the ad came up is let go";
    Input::queue({InputEvent::Kind::KeyDown, KeyCode::P});
    tw.frames(1);
    EXPECT_FALSE(kits::touch::InputBindings::pressed(kits::touch::Action::Pause));

    // With the 2 s and the single frame before it, this passes the card's 5 s.
    tw.advance(3.1); // the card closes on its own
    ASSERT_FALSE(ads->shownAd().has_value());
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(Audio::allPaused());
    // At one tick every 0.1 s, 0.55 s has room for five, so the timer must have resumed at its
    // full rate.
    tw.advance(0.55);
    EXPECT_GE(ticks, ticksAtShow + 5);
    // For AllPaused events the loop field tells the direction: true is a pause and false a resume.
    // The last two events must be the ad's pause followed by its resume.
    const auto& events = tw.audio().events();
    ASSERT_GE(events.size(), 2u);
    EXPECT_TRUE(events[events.size() - 2].kind == AudioEvent::Kind::AllPaused &&
                events[events.size() - 2].loop);
    EXPECT_TRUE(events.back().kind == AudioEvent::Kind::AllPaused && !events.back().loop);

    // the window losing focus under an ad does not bring the sound back when it regains it
    ads->showInterstitial(6);
    // These two calls stand for the focus being lost and regained. The ad's own hold on the sound
    // must outlast them and end with closeAd().
    Audio::pauseAll();
    Audio::resumeAll();
    EXPECT_TRUE(Audio::allPaused());
    ads->closeAd();
    EXPECT_FALSE(Audio::allPaused());
}

// Keys and pads answer the card alone: Escape or "B" closes the ad and nothing behind it sees the press,
// not even later in the frame in which the ad closed.
TEST(AdsServiceTest, EscapeUnderAnAdClosesItAndNeverReachesTheScreenBehind) {
    TestWorld tw;
    AdsService* ads = adstest::place();
    GameObject* panel = GameObject::create("pausePanel");
    panel->addComponent<ui::Canvas>();
    GameObject* back = GameObject::create("Back");
    back->transform()->setParent(panel->transform(), false);
    back->addComponent<ui::RectTransform>()->place({0.5f, 0.5f}, {200, 60});
    int backs = 0;
    auto* backButton = back->addComponent<ui::Button>();
    backButton->onClick().addListener([&] { ++backs; });
    // Lists Back as what a cancel press triggers on this panel, so backs counts the presses that
    // get past the ad.
    panel->addComponent<ui::FocusNavigator>()->cancelButtons = {backButton};
    tw.advance(2.5);

    for (auto press :
         {InputEvent{InputEvent::Kind::KeyDown, KeyCode::Escape},
          InputEvent{InputEvent::Kind::GamepadDown, KeyCode::None, static_cast<int>(GamepadButton::East)}}) {
        // The first round uses placement 1 and the second placement 2, because 1 is still in its 2
        // s reload after just a few frames.
        ads->showInterstitial(ads->shown(AdOperation::ShowInterstitial) == 0 ? 1 : 2);
        ASSERT_TRUE(ads->shownAd().has_value());
        tw.frames(1);
        Input::queue(press);
        tw.frames(1);
        EXPECT_FALSE(ads->shownAd().has_value());
        EXPECT_EQ(backs, 0);
        EXPECT_FALSE(kits::touch::InputBindings::pressed(kits::touch::Action::Pause));
        // Lets go of the pressed key or button so that the next round starts with nothing held.
        Input::releaseAll();
        tw.frames(2);
    }
    // with the ad gone the panel has the keys again
    Input::queue({InputEvent::Kind::KeyDown, KeyCode::Escape});
    tw.frames(1);
    // The counter was 0 through both rounds and now reaches 1, so the panel does answer Escape and
    // the ad was what kept the earlier presses from it.
    EXPECT_EQ(backs, 1);
}

// The frequency cap: one interstitial a minute (a setting), however often the game asks; rewarded videos,
// which the player asks for, are never capped.
TEST(AdsServiceTest, InterstitialsAreCappedToOneAMinute) {
    TestWorld tw;
    kits::ads::AdsConfig config = adstest::config();
    // The shared configuration sets this to 0, which means no cap.
    config.interstitialIntervalSeconds = 60;
    AdsService* ads = adstest::place(config);
    tw.advance(3.5);
    ads->showInterstitial(1);
    ads->closeAd();
    struct Ask {
        double after; // seconds since the first interstitial went up
        bool shown;
    };
    double at = 0;
    // The asks at 10 s and 59.5 s are refused and do not restart the minute, since 60.5 s
    // succeeds. That show starts a new minute, so 61 s is refused again.
    for (Ask ask : {Ask{10, false}, Ask{59.5, false}, Ask{60.5, true}, Ask{61, false}}) {
        // Times are counted from the first show, so each step is a difference: 10, 49.5, 1 and 0.5
        // s.
        tw.advance(ask.after - at);
        at = ask.after;
        SCOPED_TRACE(ask.after);
        // Gives placements 4, 5, 2 and 3 in turn. None is used twice or is the one shown first, so
        // a refusal comes from the cap, which spans placements, and not from a reload.
        const int placement = 2 + static_cast<int>(at) % 4;
        EXPECT_EQ(ads->isInterstitialAvailable(placement), ask.shown);
        ads->showInterstitial(placement);
        EXPECT_EQ(ads->shownAd().has_value(), ask.shown);
        // Called whether or not an ad went up, so a card left open cannot be what refuses the next
        // ask.
        ads->closeAd();
    }
    // Asked for half a second after the last interstitial, well inside its minute, and still
    // shown.
    ads->showRewardedVideo(7);
    EXPECT_TRUE(ads->shownAd().has_value());
}
