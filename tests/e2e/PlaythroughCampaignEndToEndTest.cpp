#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "tests/e2e/PlaythroughSupport.h"

using namespace playthrough;

namespace {

struct CampaignPlaythrough : ::testing::TestWithParam<Mode> {
    gamerun::TempDir tmp;
};

// A new player's first road through the campaign: the consent panel, the menu, robot, bike and level 0,
// the briefing; the window goes to the background and comes back (the pause panel is up, time stands
// still); the three soldiers down, "MISSION ACCOMPLISHED", the completion panel and the save with level
// 1 open; back to the menu, level 1 open on the level list, and back to the main menu. A phone is turned
// upright from the briefing until play resumes.
TEST_P(CampaignPlaythrough, ConsentMenuLevelWonNextLevelOpenAndBackToTheMenu) {
    const Mode mode = GetParam();
    std::string why;
    if (cannotRun(mode, why)) GTEST_SKIP() << why;
    Road road{mode, tmp.path(), {}, {}};
    road.turn(false)
        .line("wait 20")
        .look("consent")
        .press("OnClickYes")
        .line("wait 6.1")
        .line("wait 5.1")
        .look("menu");
    road.press("Play").press("OnSelect").press("OnSelect").line("frames 1");
    road.press("levelSelection_OnLevelSelect 0")
        .line("frames 1")
        .turn(true)
        .line("wait 6.2")
        .look("briefing");
    road.press("ok").line("frames 1").line("focus lost").line("wait 2").line("state").line("focus back");
    road.line("wait 1").look("paused").press("OnResume").line("frames 1").line("state").turn(false);
    for (const char* soldier : {"Enemy1", "Enemy2", "Enemy3"})
        road.line(std::string("send ") + soldier + " TakeDamage 1000");
    road.line("wait 4.2")
        .look("accomplished")
        .press("ok")
        .line("wait 3.5")
        .line("state")
        .line("pref GameState");
    road.press("Next").line("frames 3").press("Play").press("OnSelect").press("OnSelect").line("frames 1");
    road.look("levels").press("levelSelection_OnBackClick").press("bikeSelection_Back");
    road.press("robotSelectionBack").line("frames 2").line("state");
    gamerun::writeScript(tmp, road.text);
    auto r =
        gamerun::runGame(tmp, options(mode) + " --script '" + (tmp.path() / "script.txt").string() + "'");
    ASSERT_EQ(r.status, 0) << r.err << "\nscript:\n" << road.text;
    const auto s = states(r.out);
    ASSERT_EQ(s.size(), 10u) << r.out;
    const auto &consent = s[0], &menu = s[1], &briefing = s[2], &away = s[3], &back = s[4], &resumed = s[5],
               &accomplished = s[6], &complete = s[7], &levels = s[8], &mainMenu = s[9];

    EXPECT_EQ(consent["scene"], "Consent");
    EXPECT_EQ(textAt(consent, "TermsPanel/headingBox/heading"), "Terms and privacy");
    EXPECT_EQ(menu["scene"], "MainMenu");
    EXPECT_EQ(textAt(menu, "MAIN_MENU/Play/PlayCaption"), "Play");
    EXPECT_EQ(briefing["scene"], "GamePlay");
    EXPECT_EQ(textAt(briefing, "missionStatement/missionStatementText"), "MISSION STATEMENT");
    EXPECT_EQ(textAt(briefing, "enemiesLeft/enemiesLeftText"), "ENEMIES 3 / 3");

    // away: paused on the pause panel; back: still on it until the player resumes
    for (const auto* st : {&away, &back}) {
        EXPECT_EQ((*st)["timeScale"], 0) << st->dump();
        EXPECT_EQ(textAt(*st, "pausePanel/title/titleText"), "PAUSED");
    }
    EXPECT_EQ(resumed["timeScale"], 1);
    EXPECT_FALSE(shows(resumed, "pausePanel"));

    EXPECT_EQ(textAt(accomplished, "missionStatement/missionStatementText"), "MISSION ACCOMPLISHED");
    EXPECT_EQ(textAt(accomplished, "enemiesLeft/enemiesLeftText"), "ENEMIES 0 / 3");
    EXPECT_EQ(textAt(complete, "levelCompletePanel/title/titleText"), "LEVEL COMPLETE");
    nlohmann::json saved;
    for (const auto& j : gamerun::jsonLines(r.out))
        if (j.value("pref", "") == "GameState") saved = nlohmann::json::parse(j["value"].get<std::string>());
    ASSERT_TRUE(saved.is_object()) << r.out;
    EXPECT_FALSE(saved["data"]["levelModel"][1]["locked"].get<bool>());
    EXPECT_TRUE(saved["data"]["levelModel"][2]["locked"].get<bool>());

    EXPECT_FALSE(shows(levels, "levelSelection_OnLevelSelect 1/levelIcon/lockedImage")) << levels.dump();
    EXPECT_TRUE(shows(levels, "levelSelection_OnLevelSelect 2/levelIcon/lockedImage"));
    EXPECT_EQ(mainMenu["scene"], "MainMenu");
    EXPECT_EQ(textAt(mainMenu, "MAIN_MENU/Play/PlayCaption"), "Play");
    expectPictures(road);
    if (mode != Mode::Headless) {
        EXPECT_EQ(road.pictures.size(), mode == Mode::Window ? 12u : 6u);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, CampaignPlaythrough,
                         ::testing::Values(Mode::Headless, Mode::Window, Mode::Phone),
                         [](const auto& info) { return modeName(info.param); });

} // namespace
