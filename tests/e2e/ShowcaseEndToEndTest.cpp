/*
 * Starts the game as a player or a build script would, with command-line options and small
 * scripts, and judges it from outside by exit status, printed text, JSON lines and saved pictures.
 * Each test gets a folder, tmp, that holds its scripts and serves as the game's data folder, so a
 * run can find what an earlier run in the same test left there. Script commands such as text,
 * pref, state and screenshot each print one JSON line, so the tests first assert the number of
 * lines and then read them by position. The tests that open a window are skipped when no display
 * is available.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/ImageDecoder.h"
#include "engine/testing/TestWorld.h"
#include "engine/window/SdlWindow.h"
#include "tests/e2e/GameRunSupport.h"

using engine::testing::TempDir;

using namespace gamerun;

// Each option is looked up on its own as a piece of the help text, so the wording and order of the
// help may change freely, and one missing option does not hide another.
TEST_F(GameRun, HelpListsTheOptions) {
    GameResult r = runGame(tmp, "--help");
    EXPECT_EQ(r.status, 0);
    for (const char* option : {"--headless", "--frontend", "--data-dir", "--script", "--window",
                               "--fullscreen", "--seed", "--help"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

// The expected text runs over several lines, numbers and line breaks included, so a scene that is
// moved, inserted or renamed fails here. Numbering starts again at 0 for each front end.
TEST_F(GameRun, ListsTheScenesOfBothFrontEndsInBuildOrder) {
    GameResult r = runGame(tmp, "--list-scenes");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("campaign:\n  0  Consent\n  1  MainMenu\n  2  GamePlay\n"), std::string::npos)
        << r.out;
    EXPECT_NE(
        r.out.find(
            "garage:\n  0  Consent\n  1  Splash\n  2  MainMenu\n  3  GamePlay\n  4  GamePlay_Tovin_New 2\n"),
        std::string::npos)
        << r.out;
}

TEST_F(GameRun, BadOptionsAreRefused) {
    EXPECT_NE(runGame(tmp, "--frontend arcade --headless").status, 0);
    // The size has no x between its two numbers, so it cannot be read as WIDTHxHEIGHT. The error
    // must name the option at fault, not just fail the run.
    GameResult r = runGame(tmp, "--window 12by34 --headless");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("--window"), std::string::npos);
}

TEST_F(GameRun, HeadlessRunTellsWhatItDidAndHowToGetTheWindow) {
    GameResult r = runGame(tmp, "--headless --scene Showcase --frames 120");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("running headless"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Ran 120 frames"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("draw calls"), std::string::npos) << r.out;
    // No script is passed, so this one press is the headless showcase's own doing. The quotes are
    // part of the printed text.
    EXPECT_NE(r.out.find("\"Button pressed 1 time\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("To see the window"), std::string::npos) << r.out;
}

// The plain run command on a machine without a display: no window, so it plays the campaign's first road
// headless and tells it (the scenes, the level won, the save written), says how to get the window, and
// succeeds.
TEST_F(GameRun, WithoutADisplayThePlainRunPlaysTheCampaignRoadAndSaysHowToGetTheWindow) {
    // The options are empty on purpose, since the plain command is what is tested. env -u removes
    // the variables for this run alone, so the test behaves the same on a desktop. SDL_VIDEODRIVER
    // goes as well, because it could name a driver that needs no display.
    GameResult r = runGame(tmp, "", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(r.status, 0) << r.err;
    // Each piece is searched for separately, so this shows that the steps were told but not in
    // which order.
    for (const char* told :
         {"running headless: no window could be opened", "Scene \"Consent\"", "Scene \"MainMenu\"",
          "Scene \"GamePlay\"", "\"MISSION ACCOMPLISHED\"", "Level won: \"LEVEL COMPLETE\"",
          "level 2 is open now", "Back in scene \"MainMenu\"", "To see the window"})
        EXPECT_NE(r.out.find(told), std::string::npos) << told << "\n" << r.out;
    EXPECT_TRUE(std::filesystem::exists(tmp.path() / "save" / "prefs.sqlite3")) << "the save was written";
}

// A script's failures name their line and command, the rest of the script still runs, and the run ends
// with a failing status.
TEST_F(GameRun, ScriptErrorsNameTheLineAndFailTheRun) {
    auto script = writeScript(tmp, "# a comment\n"
                                   "frames 2\n"
                                   "click NoSuchButton\n"
                                   "jump 3\n"
                                   "wait soon\n"
                                   "key Hyper\n"
                                   "send ShowcaseController NoSuchMessage\n"
                                   "load NoSuchScene\n"
                                   "click \"ShowcaseButton\n"
                                   "screenshot /tmp/headless.png\n"
                                   "axis Horizontal 2\n"
                                   "hold W\n"
                                   "pointer 10 ten\n"
                                   "axis Horizontal 0.5\n"
                                   "hold W 0.1\n"
                                   "text ShowcaseLabel\n");
    GameResult r = runGame(tmp, "--headless --scene Showcase --script '" + script.string() + "'");
    // Failed script lines end the run with exactly 1, whereas a normal run gives 0.
    EXPECT_EQ(r.status, 1);
    const std::string name = script.string();
    // Messages start with the script's full path, then line and command. Entries that stop after
    // the command, such as :5: wait:, leave the rest of the wording open.
    for (const std::string& expected :
         {name + ":3: click: no active, interactable button 'NoSuchButton'",
          name + ":4: jump: unknown command", name + ":5: wait:", name + ":6: key: unknown key 'Hyper'",
          name + ":7: send:", name + ":8: load:", name + ":9: click \"ShowcaseButton: a quote is not closed",
          name + ":10: screenshot:", name + ":11: axis: '2' is not a value from -1 to 1",
          name + ":12: hold: expected: hold KEY SECONDS", name + ":13: pointer: X and Y must be numbers"})
        EXPECT_NE(r.err.find(expected), std::string::npos) << expected << "\nin:\n" << r.err;
    // The correct axis and hold lines must not be blamed for the earlier failures of the same
    // commands.
    EXPECT_EQ(r.err.find(name + ":14:"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(name + ":15:"), std::string::npos) << r.err;
    auto lines = jsonLines(r.out);
    ASSERT_EQ(lines.size(), 1u) << r.out;
    EXPECT_EQ(lines[0]["text"], "Iron Precinct - engine showcase");
}

TEST_F(GameRun, HeadlessScriptDrivesTheShowcase) {
    // The button is clicked once by name and once by path, which gives 2 presses. Reset brings
    // back the first label and the count, so the press by pointer reads 1 time and not 3. The
    // pointer position depends on the default screen size and on the button's place in the layout,
    // so moving the button means changing it here.
    auto script = writeScript(tmp, "wait 0.5\n"
                                   "click ShowcaseButton\n"
                                   "click ShowcaseCanvas/ShowcaseButton\n"
                                   "text ShowcaseLabel\n"
                                   "send ShowcaseController Reset\n"
                                   "text ShowcaseLabel\n"
                                   "pointer 640 106\n" // the button's centre on a 1280 x 720 screen
                                   "frames 1\n"
                                   "text ShowcaseCanvas/LabelPanel/ShowcaseLabel\n"
                                   "pref NeverSet\n"
                                   "key Escape\n"
                                   "text ShowcaseLabel\n");
    GameResult r = runGame(tmp, "--headless --scene Showcase --script '" + script.string() + "'");
    // Leaving through Escape before the script's end still counts as success.
    EXPECT_EQ(r.status, 0) << r.err;
    auto lines = jsonLines(r.out);
    // Three text commands and one pref make the four lines.
    ASSERT_EQ(lines.size(), 4u) << r.out; // Escape quits before the last line
    EXPECT_EQ(lines[0]["text"], "Button pressed 2 times");
    EXPECT_EQ(lines[1]["text"], "Iron Precinct - engine showcase");
    EXPECT_EQ(lines[2]["text"], "Button pressed 1 time");
    EXPECT_EQ(lines[3]["pref"], "NeverSet");
    // A key that was not set is reported with a null value and is no script error, as the status
    // of 0 above shows.
    EXPECT_TRUE(lines[3]["value"].is_null());
}

TEST_F(GameRun, StateListsSceneTimeScalePanelsAndSounds) {
    auto script = writeScript(tmp, "click ShowcaseButton\nstate\n");
    GameResult r = runGame(tmp, "--headless --scene Showcase --script '" + script.string() + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    auto lines = jsonLines(r.out);
    // The click prints nothing, so the single line is the state report.
    ASSERT_EQ(lines.size(), 1u);
    const auto& s = lines[0];
    EXPECT_EQ(s["scene"], "Showcase");
    EXPECT_EQ(s["timeScale"], 1.0);
    ASSERT_EQ(s["panels"].size(), 1u);
    EXPECT_EQ(s["panels"][0]["path"], "ShowcaseCanvas");
    // Stays false both when the label's path is absent and when its text is wrong. The whole
    // report is printed on failure to tell the two apart.
    bool found = false;
    for (const auto& t : s["panels"][0]["texts"])
        if (t["path"] == "ShowcaseCanvas/LabelPanel/ShowcaseLabel")
            found = t["text"] == "Button pressed 1 time";
    EXPECT_TRUE(found) << s.dump();
    EXPECT_TRUE(s["prefs"].is_array());
    // The whole list is compared, so a sound that is missing or an additional one fails.
    EXPECT_EQ(s["sounds"], nlohmann::json::array({"showcase_click"}));
}

// The whole chain a player sees: a window, a click through the driver, a picture, a changed label, a sound.
TEST_F(GameRun, WindowedShowcaseClicksAndTakesAScreenshot) {
    std::string why;
    // The call also fills in the reason, which the skip message passes on. Without a display the
    // test is skipped, not failed.
    if (!engine::SdlWindow::displayAvailable(why))
        GTEST_SKIP() << "needs a display (run under xvfb-run): " << why;
    const auto shot = tmp.path() / "showcase.png";
    // Frames run between the click and the picture so that the press has been handled and drawn by
    // then. The text command after quit must not run.
    auto script = writeScript(tmp, "frames 10\n"
                                   "text ShowcaseLabel\n"
                                   "click ShowcaseButton\n"
                                   "frames 2\n"
                                   "text ShowcaseLabel\n"
                                   "screenshot " +
                                       shot.string() +
                                       "\n"
                                       "state\n"
                                       "quit\n"
                                       "text ShowcaseLabel\n");
    GameResult r =
        runGame(tmp, "--window 640x360 --audio record --scene Showcase --script '" + script.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = jsonLines(r.out);
    // Two text lines, the screenshot's own line and the state report make four. A fifth would mean
    // that the script went on after quit. The state report is therefore at index 3.
    ASSERT_EQ(lines.size(), 4u) << r.out;
    EXPECT_EQ(lines[0]["text"], "Iron Precinct - engine showcase");
    EXPECT_EQ(lines[1]["text"], "Button pressed 1 time");
    EXPECT_EQ(lines[3]["sounds"], nlohmann::json::array({"showcase_click"}));

    auto picture = engine::ImageDecoder::decodeFile(shot);
    ASSERT_TRUE(picture);
    // The picture must have the size given to --window, with no scaling in between.
    EXPECT_EQ(picture->width, 640);
    EXPECT_EQ(picture->height, 360);
    // not blank: many distinct colours (sky, ground, roads, lit and shaded buildings, the interface)
    std::set<std::uint32_t> colours;
    // Every fourth pixel in both directions gives 160 x 90 = 14400 samples, plenty to tell a drawn
    // scene from a blank one at little cost.
    for (int y = 0; y < picture->height; y += 4)
        for (int x = 0; x < picture->width; x += 4) {
            const auto* p = picture->pixel(x, y);
            // Packs the three channels into one number so that the set counts whole colours: 1, 2,
            // 3 becomes 0x010203.
            colours.insert((std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2]);
        }
    EXPECT_GT(colours.size(), 50u);
}

// Switching front ends restarts the world on the other build list, and the next start remembers it.
TEST_F(GameRun, FrontEndSwitchRestartsCleanlyAndIsRemembered) {
    // All the runs of this test share tmp, and each relies on the choice the one before left
    // there, so their order matters. The frame after the switch lets the new world start before
    // state reports it.
    auto script = writeScript(tmp, "click ShowcaseButton\n"
                                   "send ShowcaseController SwitchFrontEnd garage\n"
                                   "frames 1\n"
                                   "state\n");
    GameResult r =
        runGame(tmp, "--headless --frontend campaign --scene Showcase --script '" + script.string() + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    auto lines = jsonLines(r.out);
    ASSERT_EQ(lines.size(), 1u) << r.out;
    EXPECT_EQ(lines[0]["frontEnd"], "garage");
    EXPECT_EQ(lines[0]["scene"], "Consent"); // a fresh world, started where a player's start does

    // the player's way: the showcase's switch button
    auto back =
        writeScript(tmp, "text ShowcaseSwitchFrontEnd\nclick ShowcaseSwitchFrontEnd\nframes 1\nstate\n");
    // Starts in garage, so the button offers campaign. This press is the last switch made and is
    // what the next run has to remember.
    r = runGame(tmp, "--headless --frontend garage --scene Showcase --script '" + back.string() + "'");
    lines = jsonLines(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out << r.err;
    EXPECT_EQ(lines[0]["text"], "Switch to campaign");
    EXPECT_EQ(lines[1]["frontEnd"], "campaign");

    auto again = writeScript(tmp, "state\n");
    // Neither --frontend nor --scene is given, so the answer can only come from the data folder or
    // a default.
    r = runGame(tmp, "--headless --script '" + again.string() + "'");
    lines = jsonLines(r.out);
    ASSERT_EQ(lines.size(), 1u) << r.out;
    EXPECT_EQ(lines[0]["frontEnd"], "campaign"); // the last switch is remembered
    // The remembered choice is campaign at this point, so garage can only come from the option.
    r = runGame(tmp, "--headless --frontend garage --script '" + again.string() + "'");
    lines = jsonLines(r.out);
    ASSERT_EQ(lines.size(), 1u) << r.out;
    EXPECT_EQ(lines[0]["frontEnd"], "garage"); // the command line wins
}

// The sandbox in a window: the city is drawn from the street, the free camera moves, walkers walk.
TEST_F(GameRun, SandboxRunsInTheWindow) {
    std::string why;
    if (!engine::SdlWindow::displayAvailable(why))
        GTEST_SKIP() << "needs a display (run under xvfb-run): " << why;
    const auto before = tmp.path() / "before.png", after = tmp.path() / "after.png";
    // Holding S for one second moves the camera back between the two pictures. The two screenshots
    // and the state report print the three lines expected below.
    auto script = writeScript(tmp, "wait 1\nscreenshot " + before.string() + "\nhold S 1\nscreenshot " +
                                       after.string() + "\nstate\n");
    // Under the sanitizers the leak check is left out of this one run: GCC 12's LeakSanitizer meets a
    // broken dynamic-TLS entry of the GL driver in this process layout and its tracer crashes
    // ("Tracer caught signal 11") before it can check anything. The other window runs keep the check.
    const char* asan = std::getenv("ASAN_OPTIONS");
    // Options already set for the sanitizer are kept, and an unset variable counts as empty. The
    // leak setting goes last because a later value overrides an earlier one for the same option.
    const std::string env = "ASAN_OPTIONS='" + std::string(asan ? asan : "") + ":detect_leaks=0'";
    GameResult r =
        runGame(tmp, "--window 480x270 --audio null --scene Sandbox --script '" + script.string() + "'", env);
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = jsonLines(r.out);
    ASSERT_EQ(lines.size(), 3u) << r.out;
    EXPECT_EQ(lines[2]["scene"], "Sandbox");

    auto first = engine::ImageDecoder::decodeFile(before), second = engine::ImageDecoder::decodeFile(after);
    ASSERT_TRUE(first && second);
    ASSERT_EQ(first->width, 480);
    ASSERT_EQ(second->height, 270);
    std::set<std::uint32_t> colours;
    // A step of 3 over 480 x 270 gives 160 x 90 = 14400 samples, so more than 1440 of them must
    // change.
    int changed = 0, samples = 0;
    // Both pictures are read at the same coordinates, so they must have the same size for the
    // comparison to hold.
    for (int y = 0; y < first->height; y += 3)
        for (int x = 0; x < first->width; x += 3, ++samples) {
            const auto* p = first->pixel(x, y);
            const auto* q = second->pixel(x, y);
            colours.insert((std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2]);
            // The differences of the three channels are added up. A change of 8 in each gives 24
            // and is ignored as slight, while 9, 8 and 8 give 25 and count.
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24) ++changed;
        }
    EXPECT_GT(colours.size(), 50u) << "sky, road, sidewalks, buildings and crates";
    EXPECT_GT(changed, samples / 10) << "backing the free camera away changes the picture";
}
