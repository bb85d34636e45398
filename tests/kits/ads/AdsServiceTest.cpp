/*
 * Tests the advertising service from its JSON configuration to the card and banner on screen. The
 * configuration lists placements by index, each of one kind, and a request has to match both.
 * After initialisation each interstitial or rewarded placement loads for a while, can be shown,
 * and then loads again, with one card on screen at a time. Calls are kept in a journal, which the
 * tests count, while refusals also show up as warnings in the log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/RecordingUiPainter.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "kits/ads/AdOverlay.h"
#include "kits/ads/AdsConfig.h"
#include "kits/ads/AdsService.h"
#include "tests/kits/ads/AdsTestSupport.h"

using namespace engine;
using engine::testing::TestWorld;
using namespace kits::ads;

// The game addresses placements by number, so their order in the shipped file is part of the
// contract: 0 is the banner, 1 to 6 are interstitials, 7 and 8 are rewarded videos.
TEST(AdsConfigTest, TheShippedConfigurationServesTheGamesNinePlacements) {
    TestWorld tw({.dataDir = IP_ASSETS_DIR});
    auto config = AdsConfig::loadShipped();
    ASSERT_TRUE(config.ok()) << config.error;
    // A fatal check, because the lines below index the list directly and would run past the end of
    // a shorter one.
    ASSERT_EQ(config->placements.size(), 9u);
    EXPECT_EQ(config->placements[0].kind, AdKind::Banner);
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(config->placements[static_cast<std::size_t>(i)].kind, AdKind::Interstitial) << i;
    EXPECT_EQ(config->placements[7].kind, AdKind::RewardedVideo);
    EXPECT_EQ(config->placements[8].kind, AdKind::RewardedVideo) << "the garage shop's coin video";
    EXPECT_GT(config->adCardSeconds, 0);

    // a service made without a configuration reads this one
    auto* service = GameObject::create("ads")->addComponent<AdsService>();
    EXPECT_EQ(service->config().placements.size(), 9u);
}

TEST(AdsConfigTest, MalformedConfigurationsAreRefused) {
    // One fault in each text: broken syntax, an unknown kind, an object where a list belongs, a
    // negative delay, and a card time of zero.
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
    auto partial = AdsConfig::parse(R"({"placements":[{"name":"Revive","kind":"rewardedVideo"}]})");
    ASSERT_TRUE(partial.ok()) << partial.error;
    EXPECT_EQ(partial->placements[0].kind, AdKind::RewardedVideo);
    // A key left out takes the default of the struct, so a short configuration is valid.
    EXPECT_EQ(partial->adCardSeconds, AdsConfig{}.adCardSeconds);
}

TEST(AdsServiceTest, WithoutItsConfigurationTheServiceShowsNothing) {
    TestWorld tw; // an empty data folder
    auto* service = GameObject::create("ads")->addComponent<AdsService>();
    // The failed load is reported when the component is added, not at the first request.
    EXPECT_EQ(tw.log().countLevel(LogLevel::Error), 1);
    // Initialising and waiting well past any loading time must not make a placement appear out of
    // nothing.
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
        // The false argument leaves the service uninitialised, so the test can make that call
        // itself.
        AdsService* ads = adstest::place(adstest::config(), false);
        tw.advance(5);
        // The five seconds before this call do not count as loading time, because loading starts
        // with initialisation.
        ads->showInterstitial(1); // before initialisation: nothing
        EXPECT_FALSE(ads->isInterstitialAvailable(1));
        EXPECT_EQ(ads->shown(AdOperation::ShowInterstitial), 0);

        ads->initialize(consent);
        // The second call brings the opposite consent and must change nothing: the first answer
        // stands and the journal keeps one entry.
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
    // The two steps bracket the interstitial delay of 2 s: not ready at 1.9 s, ready at 2.1 s. The
    // rewarded video takes longer, being still unavailable at 2.1 s and ready at 3.1 s.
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
    // Placement 7 was ready a moment ago, so the card already on screen is what stops this
    // request.
    ads->showRewardedVideo(7);
    EXPECT_EQ(ads->shown(AdOperation::ShowRewardedVideo), 0);

    // the card closes on its own after 5 s of real time, even while the game is paused
    tw.advance(4.9);
    EXPECT_TRUE(ads->shownAd().has_value());
    tw.advance(0.2);
    EXPECT_FALSE(ads->shownAd().has_value());
    EXPECT_EQ(ads->count(AdOperation::CloseAd, 6), 1);
    // the shown placement has reloaded 2 s after its show; the others stayed ready
    EXPECT_TRUE(ads->isInterstitialAvailable(6));
    EXPECT_TRUE(ads->isInterstitialAvailable(1));
    // Closing at once leaves no time to reload, so placement 6 is unavailable while its neighbour
    // 5, which was not shown, stays ready.
    ads->showInterstitial(6);
    ads->closeAd();
    EXPECT_FALSE(ads->isInterstitialAvailable(6));
    EXPECT_TRUE(ads->isInterstitialAvailable(5));
}

TEST(AdsServiceTest, RequestsForTheWrongKindOrAnUnknownPlacementAreRefused) {
    TestWorld tw;
    AdsService* ads = adstest::place();
    // Four seconds are enough for the placements to load, so the refusals below come from kind or
    // index and not from waiting.
    tw.advance(4);
    // Log and journal are emptied so that the counts of 7 cover just the requests that follow.
    tw.log().clear();
    ads->clearJournal();
    // Placement 0 is a banner and 7 a rewarded video, while 6 and 3 are interstitials, so these
    // four ask for the wrong kind. Placement 8 lies beyond the test configuration, and -1 guards
    // against a negative index.
    ads->showInterstitial(0);
    ads->showInterstitial(7);
    ads->showRewardedVideo(6);
    ads->showBanner(3);
    ads->showInterstitial(8);
    ads->showInterstitial(-1);
    // A query for the wrong kind is treated as a refusal too; with the six requests above it makes
    // seven warnings and seven journal entries.
    EXPECT_FALSE(ads->isRewardedVideoAvailable(1));
    EXPECT_FALSE(ads->shownAd().has_value());
    EXPECT_FALSE(ads->bannerPlacement().has_value());
    EXPECT_EQ(tw.log().countLevel(LogLevel::Warning), 7);
    EXPECT_TRUE(tw.log().containsFragment("placement 8 is not configured"));
    EXPECT_EQ(ads->journal().size(), 7u);
}

TEST(AdsServiceTest, TheCardAndBannerAreOnScreenObjectsWithACloseButton) {
    TestWorld tw;
    AdsService* ads = adstest::place();
    AdOverlay* overlay = ads->overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->card()->activeSelf());
    // The search by name passes over the button while its card is inactive, so the same call finds
    // it once an ad is up.
    EXPECT_EQ(ui::findButton("closeAd"), nullptr);

    ads->showBanner(0);
    EXPECT_EQ(ads->bannerPlacement(), 0);
    EXPECT_TRUE(overlay->banner()->activeSelf());
    tw.advance(2.5);
    ads->showInterstitial(4);
    EXPECT_TRUE(overlay->card()->activeSelf());
    // The text components are collected once and read anew at each check, which is how the
    // countdown can be followed through the same pointers.
    auto texts = overlay->card()->getComponentsInChildren<ui::Text>();
    auto shows = [&](const std::string& s) {
        for (auto* t : texts)
            if (t->text() == s) return true;
        return false;
    };
    EXPECT_TRUE(shows("Level selection"));
    EXPECT_TRUE(shows("Closes in 5"));
    // After 1.5 s there are 3.5 s left and the card says 4, so the seconds are rounded up.
    tw.advance(1.5);
    EXPECT_TRUE(shows("Closes in 4"));

    ui::Button* close = ui::findButton("closeAd");
    ASSERT_NE(close, nullptr);
    // Pressing the button has to end the ad in the service as well as hide the card, so both are
    // checked.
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
    first->initialize(false);
    ASSERT_TRUE(SceneManager::loadSceneNow("MainMenu"));
    // Loading Consent a second time runs its builder again and creates a second service next to
    // the one that was kept.
    ASSERT_TRUE(SceneManager::loadSceneNow("Consent"));
    // The extra service goes away during this frame, so the count of objects is taken after it.
    tw.frames(1);
    EXPECT_EQ(AdsService::instance(), first);
    EXPECT_EQ(World::get().findObjectsOfType<AdsService>().size(), 1u);
    // The surviving service keeps its initialised state, so consent need not be passed again after
    // a scene change.
    EXPECT_TRUE(first->isInitialized());
    // the card and banner survive with their service
    ASSERT_NE(first->overlay()->card(), nullptr);

    // With the service really gone the static pointer must be null, which leaves room for a new
    // one.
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
    // The button covers the whole screen, so any tap the card lets through would raise the count.
    play->transform()->setParent(gameCanvas->transform(), false);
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
    // The recorder keeps strings in drawing order, so the last one belongs to whatever is on top.
    // Here that is the label of the close button.
    EXPECT_EQ(strings.back(), "X"); // the card is drawn last, on top
    EXPECT_NE(std::find(strings.begin(), strings.end(), "Main menu"), strings.end());

    ui::UiSystem::queueTap({640.f, 200.f}); // on the card, away from its close button
    tw.frames(1);
    EXPECT_EQ(plays, 0);
    EXPECT_TRUE(ads->shownAd().has_value());

    const ui::Rect close = ui::findButton("closeAd")->getComponent<ui::RectTransform>()->worldRect();
    // The smaller corner plus half the size gives the centre of the button, so the tap lands on it
    // wherever the layout puts it.
    ui::UiSystem::queueTap(close.min() + close.size() * 0.5f);
    tw.frames(1);
    EXPECT_FALSE(ads->shownAd().has_value());
    // The same point as before now reaches the game button, which shows that it was the card that
    // held back the first tap.
    ui::UiSystem::queueTap({640.f, 200.f});
    tw.frames(1);
    EXPECT_EQ(plays, 1);
}
