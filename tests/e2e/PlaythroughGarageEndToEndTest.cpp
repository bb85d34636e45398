#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "tests/e2e/PlaythroughSupport.h"

using namespace playthrough;

namespace {

struct GaragePlaythrough : ::testing::TestWithParam<Mode> {
    gamerun::TempDir tmp;
};

int coins(const nlohmann::json& state) {
    const std::string text = textAt(state, "coinTextValue/coinText");
    return text.empty() ? -1 : std::stoi(text);
}

// A new player's first road through the garage: consent and the splash, the garage menu, a car too dear
// and the gift instead, the shop's video and gift box, the car bought with the exact coins and chosen
// with a robot, the first play's tutorial from walking to the last change of form, a drift that pays,
// and back to the garage. A phone is turned upright for the shop and the purchase.
TEST_P(GaragePlaythrough, SplashGiftPurchaseTutorialDriftAndBackToTheGarage) {
    const Mode mode = GetParam();
    std::string why;
    if (cannotRun(mode, why)) GTEST_SKIP() << why;
    Road road{mode, tmp.path(), {}, {}};
    road.turn(false).press("OnClickYes").line("wait 6.1").look("splash").line("wait 8").look("menu");
    road.press("buttonPressed garage").line("wait 3.5").press("navigationButotnClicked 1");
    road.press("buttonPressed buy").line("wait 1").line("state"); // the question slides in
    road.press("MessagingCanvas/OnScreenMessageCenterQ/ok").line("wait 1.2").press("claimButtonPressed");
    road.line("frames 1").look("gift").line("wait 3.2");
    road.turn(true).press("navigateBack").press("buttonPressed shop").press("watchVideoButtonPressed");
    // each message is answered before the next button, as a finger has to
    road.line("wait 5.5").press("MessagingCanvas/OnScreenMessageCenter/ok").line("wait 1");
    road.press("doubleOrNothingButtonPressed").line("wait 1.2").press("claimButtonPressed").line("wait 3.2");
    road.press("doneButtonPressed").press("buttonPressed garage").line("wait 1");
    road.press("MessagingCanvas/Panel_Ok_Cross/close").line("wait 1").press("navigationButotnClicked 1");
    road.press("buttonPressed buy").line("wait 1").look("bought");
    road.press("MessagingCanvas/OnScreenMessageCenter/ok").line("wait 1").turn(false);
    road.press("buttonPressed select").press("buttonPressed next").press("buttonPressed select");
    road.press("navigateBack").press("buttonPressed play").line("wait 4").look("tutorial");
    // the tutorial's steps: walk, look, into the car, the drive to the marker, the drift, back to the robot
    road.line("key Y").line("wait 2.5").line("key Y").line("wait 2.5").line("key T").line("wait 0.5");
    road.line("axis Vertical 1").line("wait 9").line("axis Vertical clear").line("wait 0.5");
    road.line("key Y").line("wait 2.5").line("key T").line("wait 0.5").line("key F").line("wait 2.5");
    road.line("pref Tu").line("state");
    // back in the garage and out again: the next play starts in the car, where a drift pays
    road.line("key Escape").line("wait 0.2").press("OnGarage").line("wait 3").press("buttonPressed garage");
    road.line("wait 3.5")
        .press("buttonPressed select")
        .press("buttonPressed next")
        .press("buttonPressed select");
    road.press("navigateBack")
        .press("buttonPressed play")
        .line("wait 4")
        .line("state")
        .line("axis Vertical 1")
        .line("wait 3");
    road.line("axis Horizontal 1").line("hold Space 1.5").line("axis Horizontal clear");
    road.line("axis Vertical clear").line("wait 0.5").look("drift");
    road.line("key Escape").line("wait 0.2").press("OnGarage").line("wait 3").look("garage");
    gamerun::writeScript(tmp, road.text);
    auto r = gamerun::runGame(tmp, options(mode) + " --frontend garage --script '" +
                                       (tmp.path() / "script.txt").string() + "'");
    ASSERT_EQ(r.status, 0) << r.err << "\nscript:\n" << road.text;
    const auto s = states(r.out);
    ASSERT_EQ(s.size(), 10u) << r.out;
    const auto &splash = s[0], &menu = s[1], &tooDear = s[2], &gift = s[3], &bought = s[4], &tutorial = s[5],
               &tutorialDone = s[6], &inCar = s[7], &drifted = s[8], &garage = s[9];

    EXPECT_EQ(splash["scene"], "Splash");
    EXPECT_EQ(menu["scene"], "MainMenu");
    EXPECT_EQ(textAt(menu, "windowTitle"), "Welcome Officer");
    EXPECT_EQ(coins(menu), 1000);
    EXPECT_EQ(textAt(tooDear, "OnScreenMessageCenterQ/heading"), "NOT ENOUGH MONEY");
    EXPECT_EQ(coins(gift), 1100) << "the gift pays";
    EXPECT_EQ(textAt(bought, "carPrice"), "OWNED");
    EXPECT_EQ(coins(bought), 0) << "the car took the exact coins";

    EXPECT_EQ(tutorial["scene"], "GamePlay");
    EXPECT_EQ(textAt(tutorial, "disText/disTextValue").rfind("Walk about", 0), 0u) << tutorial.dump();
    EXPECT_NE(r.out.find("{\"pref\":\"Tu\",\"value\":1}"), std::string::npos) << "the tutorial is done";
    EXPECT_EQ(textAt(tutorialDone, "disText/disTextValue"), "");
    EXPECT_EQ(inCar["player"]["form"], "car") << "the next play starts in the car: " << inCar.dump();
    EXPECT_GT(coins(drifted), coins(inCar)) << "the drift paid";

    EXPECT_EQ(garage["scene"], "MainMenu");
    EXPECT_EQ(textAt(garage, "windowTitle"), "Welcome Officer");
    EXPECT_EQ(coins(garage), coins(drifted));
    expectPictures(road);
    if (mode != Mode::Headless) {
        EXPECT_EQ(road.pictures.size(), mode == Mode::Window ? 14u : 7u);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, GaragePlaythrough,
                         ::testing::Values(Mode::Headless, Mode::Window, Mode::Phone),
                         [](const auto& info) { return modeName(info.param); });

} // namespace

namespace {

// A tap is refused where a finger could not press the button: while the question still slides in from
// below the screen its answer is off the screen, and once it is up it covers the button behind it; the
// answer itself is then tapped.
TEST(PlaythroughTaps, AreRefusedOffTheScreenAndUnderAnotherPanel) {
    gamerun::TempDir tmp;
    const auto script = gamerun::writeScript(
        tmp, "tap OnClickYes\nwait 14.1\ntap \"buttonPressed garage\"\nwait 3.5\n"
             "tap \"navigationButotnClicked 1\"\ntap \"buttonPressed buy\"\n"
             "tap MessagingCanvas/OnScreenMessageCenterQ/ok\n" // 7: still below the screen
             "wait 1\ntap \"buttonPressed buy\"\n"             // 9: under the question
             "tap MessagingCanvas/OnScreenMessageCenterQ/ok\nwait 1.2\nstate\n");
    auto r = gamerun::runGame(tmp, "--headless --phone --frontend garage --script '" + script.string() + "'");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(
        r.err.find(":7: tap: 'MessagingCanvas/OnScreenMessageCenterQ/ok' is off the screen of 2400x1080"),
        std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find(":9: tap: 'buttonPressed buy' is covered at"), std::string::npos) << r.err;
    const auto s = states(r.out);
    ASSERT_EQ(s.size(), 1u) << r.out;
    EXPECT_TRUE(shows(s[0], "giftCanvas/claimButtonPressed"))
        << "the answer's tap opened the gift: " << s[0].dump();
}

} // namespace
