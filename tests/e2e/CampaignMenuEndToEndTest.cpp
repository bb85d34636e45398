#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/e2e/GameRunSupport.h"

using namespace gamerun;

namespace {

using CampaignRun = GameRun;

// Every text path of the state's panels.
std::vector<std::string> textPaths(const nlohmann::json& state) {
    std::vector<std::string> out;
    for (const auto& p : state["panels"])
        for (const auto& t : p["texts"])
            out.push_back(t["path"]);
    return out;
}

// A plain substring search. The slash after the number in "levelSelection_OnLevelSelect
// 1/levelIcon" is what would keep level 1 apart from a level 10.
bool anyPathContains(const nlohmann::json& state, const std::string& fragment) {
    for (const auto& p : textPaths(state))
        if (p.find(fragment) != std::string::npos) return true;
    return false;
}

// The placements of the banners and interstitials the game asked for, in order ("b0", "i1", ...).
std::vector<std::string> adsAskedFor(const nlohmann::json& state) {
    std::vector<std::string> out;
    for (const auto& call : state["ads"]) {
        // Requests are listed whatever their result, and other operations such as hideBanner are
        // passed over.
        if (call["operation"] == "showBanner")
            out.push_back("b" + std::to_string(call["placement"].get<int>()));
        if (call["operation"] == "showInterstitial")
            out.push_back("i" + std::to_string(call["placement"].get<int>()));
    }
    return out;
}

} // namespace

// A first start on a fresh data folder, through consent, the three selection screens and into play; then a
// second start.
TEST_F(CampaignRun, FirstStartGoesFromConsentThroughTheMenusIntoPlay) {
    const std::string robotName = "text MainMenuCanvas/ROBOT_SELECTION/figures/nameBox/characterName\n";
    const std::string bikeName = "text MainMenuCanvas/BIKE_SELECTION/figures/nameBox/characterName\n";
    // The waits bracket the loading: still in the consent scene 5.9 s after the click, in the menu
    // by 6.1 s. On the robot screen Previous, Next, Previous goes from index 0 to 2, to 0 and to 2
    // again, so the last robot is selected; one Next on the bike screen selects index 1.
    auto script = writeScript(tmp, "wait 20\n"
                                   "state\n" // 0: the panel waits
                                   "click OnClickYes\n"
                                   "wait 5.9\n"
                                   "state\n" // 1: still loading
                                   "wait 0.2\n"
                                   "state\n" // 2: the menu
                                   "click Play\n" +
                                       robotName +                             // 3
                                       "click OnPreviousClick\n" + robotName + // 4: wraps to the last
                                       "click OnNextClick\n" + robotName +     // 5: and back to the first
                                       "click OnPreviousClick\n"
                                       "click OnSelect\n" +
                                       bikeName + // 6
                                       "click OnNextClick\n"
                                       "click OnSelect\n"
                                       "frames 1\n" // the level buttons' first frame wires them
                                       "state\n"    // 7: the level list
                                       "click \"levelSelection_OnLevelSelect 0\"\n"
                                       "frames 1\n"
                                       "state\n"); // 8: play
    GameResult r = runGame(tmp, "--headless --script '" + script.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = jsonLines(r.out);
    // Five state reports and four text answers, mixed in script order, so the numbers noted in the
    // script are the indexes used below.
    ASSERT_EQ(lines.size(), 9u) << r.out;

    EXPECT_EQ(lines[0]["scene"], "Consent");
    EXPECT_TRUE(anyPathContains(lines[0], "ConsentCanvas/TermsPanel/")) << lines[0].dump();
    EXPECT_EQ(lines[1]["scene"], "Consent");
    // The panel is gone while the scene is unchanged, which tells loading apart from waiting for
    // an answer.
    EXPECT_FALSE(anyPathContains(lines[1], "TermsPanel"));
    EXPECT_EQ(lines[2]["scene"], "MainMenu");
    EXPECT_TRUE(anyPathContains(lines[2], "MainMenuCanvas/MAIN_MENU/Play"));

    EXPECT_EQ(lines[3]["text"], "Patrol Unit");
    EXPECT_EQ(lines[4]["text"], "Prototype X");
    EXPECT_EQ(lines[5]["text"], "Patrol Unit");
    EXPECT_EQ(lines[6]["text"], "City Runner");

    // level 0 open, every other level under its lock
    const auto& levels = lines[7];
    EXPECT_FALSE(anyPathContains(levels, "levelSelection_OnLevelSelect 0/levelIcon/lockedImage"));
    for (int i = 1; i < 10; ++i)
        EXPECT_TRUE(anyPathContains(levels, "levelSelection_OnLevelSelect " + std::to_string(i) +
                                                "/levelIcon/lockedImage"))
            << i;

    const auto& play = lines[8];
    EXPECT_EQ(play["scene"], "GamePlay");
    // Both choices differ from the starting index 0, so a selection that was ignored would show up
    // here.
    EXPECT_EQ(play["campaign"]["selectedRoot"], 2);
    EXPECT_EQ(play["campaign"]["bikeSelected"], 1);
    EXPECT_EQ(play["campaign"]["levelNo"], 0);
    // The whole sequence is compared, so an extra or misplaced request fails as well as a missing
    // one.
    EXPECT_EQ(adsAskedFor(play), (std::vector<std::string>{"i1", "b0", "i2", "i3", "i4", "i5"}))
        << play["ads"].dump();

    // the next start remembers the answer: no panel, and the menu 7 s later
    auto again = writeScript(tmp, "state\nwait 6.9\nstate\nwait 0.2\nstate\n");
    r = runGame(tmp, "--headless --script '" + again.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    // This replaces the vector that levels and play refer into, so neither may be read from here
    // on.
    lines = jsonLines(r.out);
    ASSERT_EQ(lines.size(), 3u) << r.out;
    EXPECT_FALSE(anyPathContains(lines[0], "TermsPanel"));
    EXPECT_EQ(lines[1]["scene"], "Consent");
    EXPECT_EQ(lines[2]["scene"], "MainMenu");
}

// The keys alone are enough: Enter presses the focused button, Escape goes back, and on the main menu it
// opens the exit question, whose "Stay" the arrows reach.
TEST_F(CampaignRun, TheMenuIsPlayableWithTheKeyboard) {
    // Loading the scene directly skips the consent step. While nothing has the focus, the first
    // Return or arrow only sets it and the next Return presses, hence the two Returns before the
    // first text.
    auto script = writeScript(tmp, "load MainMenu\n"
                                   "key Return\n" // focuses "Play"
                                   "key Return\n"
                                   "text MainMenuCanvas/ROBOT_SELECTION/headingBar/heading\n"
                                   "key RightArrow\n"
                                   "key Return\n" // focuses and selects (the select button comes first)
                                   "key Escape\n" // back from the bike screen
                                   "text MainMenuCanvas/ROBOT_SELECTION/headingBar/heading\n"
                                   "key Escape\n" // back to the main menu, and no exit question yet
                                   "state\n"
                                   "key Escape\n"
                                   "key RightArrow\n"
                                   "key Return\n"
                                   "state\n"
                                   "click OnClickPrivacy\n"
                                   "key Escape\n" // closes the privacy text, and only that
                                   "state\n");
    GameResult r = runGame(tmp, "--headless --script '" + script.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = jsonLines(r.out);
    ASSERT_EQ(lines.size(), 5u) << r.out;
    EXPECT_EQ(lines[0]["text"], "Choose your robot");
    EXPECT_EQ(lines[1]["text"], "Choose your robot");
    EXPECT_TRUE(anyPathContains(lines[2], "MainMenuCanvas/MAIN_MENU/Play"));
    EXPECT_FALSE(anyPathContains(lines[2], "exitPanel")) << "the Escape that came back is not a second one";
    // Play is checked as well, because a missing exit question alone would also fit some other
    // screen.
    EXPECT_TRUE(anyPathContains(lines[3], "MainMenuCanvas/MAIN_MENU/Play"));
    EXPECT_FALSE(anyPathContains(lines[3], "exitPanel")) << "Stay closed the question";
    EXPECT_FALSE(anyPathContains(lines[4], "TermsPanel"));
    // Had the Escape that closed the privacy text also reached the menu behind it, the exit
    // question would be up here.
    EXPECT_FALSE(anyPathContains(lines[4], "exitPanel"));
}

// A first start played with the keys alone, from the consent panel through the menus into a level; the
// keys pressed on the loading screen (an impatient Escape) are not handed to the menu when it arrives.
TEST_F(CampaignRun, AFirstStartIsPlayableWithTheKeysAloneIntoALevel) {
    auto script = writeScript(tmp, "wait 20\n"
                                   "key Return\n" // focuses "I agree"
                                   "key Return\n"
                                   "key Escape\n" // on the loading screen
                                   "wait 6.2\n"
                                   "state\n" // 0: the menu, under its first ad
                                   "wait 6\n"
                                   "key Return\n" // focuses "Play"
                                   "key Return\n"
                                   "key Return\n" // the robot: focuses and selects
                                   "key Return\n"
                                   "key Return\n" // the bike
                                   "key Return\n"
                                   "frames 1\n"
                                   "key Return\n" // the first level
                                   "key Return\n"
                                   "frames 1\n"
                                   "wait 6.5\n"
                                   "key Return\n" // the briefing's "ok"
                                   "hold W 1.5\n"
                                   "state\n"); // 1: on foot in the street
    GameResult r = runGame(tmp, "--headless --script '" + script.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = jsonLines(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    EXPECT_EQ(lines[0]["scene"], "MainMenu");
    EXPECT_TRUE(anyPathContains(lines[0], "MainMenuCanvas/MAIN_MENU/Play"));
    EXPECT_FALSE(anyPathContains(lines[0], "exitPanel")) << "the loading screen's Escape reached the menu";
    const auto& play = lines[1];
    EXPECT_EQ(play["scene"], "GamePlay");
    EXPECT_EQ(play["campaign"]["levelNo"], 0);
    EXPECT_FALSE(anyPathContains(play, "ObjectiveManager/panel/ok")) << "the briefing answered";
    EXPECT_EQ(play["player"]["form"], "robot");
    EXPECT_GT(play["player"]["speed"].get<double>(), 0.5) << "walking on W";
}

TEST_F(CampaignRun, AnUnknownSceneOrFrontEndStopsWithStatusTwoAndTheList) {
    // The first command line names an unknown scene, the second an unknown front end; both have to
    // list the scenes on the error stream.
    for (const char* args :
         {"--headless --scene NoSuchScene --frames 1", "--headless --frontend arcade --frames 1"}) {
        SCOPED_TRACE(args);
        GameResult r = runGame(tmp, args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("Consent"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("MainMenu"), std::string::npos) << r.err;
    }
    GameResult r = runGame(tmp, "--headless --scene NoSuchScene --frames 1");
    EXPECT_NE(r.err.find("there is no scene 'NoSuchScene'"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Showcase"), std::string::npos) << "the showcase stays reachable";
}

TEST_F(CampaignRun, TheMenusGarageButtonRestartsOnTheGarageAndTheNextStartRemembersIt) {
    // Neither run passes --frontend, so the garage has to come from the button in the first and
    // from the save folder in the second.
    auto script = writeScript(tmp, "load MainMenu\nframes 1\nclick SwitchFrontEnd\nframes 1\nstate\n");
    GameResult r = runGame(tmp, "--headless --script '" + script.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = jsonLines(r.out);
    ASSERT_EQ(lines.size(), 1u) << r.out;
    EXPECT_EQ(lines[0]["frontEnd"], "garage");
    // The click was made in MainMenu, so being in Consent one frame later shows that the switch
    // starts over from the first scene.
    EXPECT_EQ(lines[0]["scene"], "Consent");
    EXPECT_FALSE(lines[0].contains("campaign")) << "nothing of the campaign's world came along";

    auto again = writeScript(tmp, "state\n");
    r = runGame(tmp, "--headless --script '" + again.string() + "'");
    lines = jsonLines(r.out);
    ASSERT_EQ(lines.size(), 1u) << r.out;
    EXPECT_EQ(lines[0]["frontEnd"], "garage");
}
