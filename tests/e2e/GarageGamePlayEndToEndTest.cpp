#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/e2e/GameRunSupport.h"

using namespace gamerun;

namespace {

// The texts of one `state` report by object path.
std::map<std::string, std::string> textsByPath(const nlohmann::json& state) {
    std::map<std::string, std::string> m;
    if (!state.contains("panels")) return m;
    for (const auto& p : state["panels"])
        for (const auto& t : p["texts"])
            m[t["path"].get<std::string>()] = t["text"].get<std::string>();
    return m;
}

std::vector<nlohmann::json> states(const std::string& out) {
    std::vector<nlohmann::json> v;
    for (auto& j : jsonLines(out))
        if (j.contains("panels")) v.push_back(j);
    return v;
}

// The coins on the top bar that stays on screen from the garage menu into play.
int coinsOnHud(const nlohmann::json& state) {
    const auto t = textsByPath(state);
    const auto it = t.find("PermenentUIPanelHandler/hud/hudPanel/coinTextBox/coinTextValue/coinText");
    return it == t.end() ? -1 : std::stoi(it->second);
}

int coinsInStateFile(const TempDir& tmp) {
    const std::string text = slurp(tmp.path() / "save" / "GameStateData.plist");
    std::smatch m;
    if (!std::regex_search(text, m, std::regex("<key>money</key>\\s*<integer>(-?\\d+)</integer>"))) return -1;
    return std::stoi(m[1]);
}

bool hintShown(const nlohmann::json& state, const std::string& set) {
    return textsByPath(state).count("GamePlayHud/" + set + "/controlsHint/hintText") > 0;
}

struct GarageGamePlayRun : GameRun {};

// From a fresh data folder on the garage front end: the splash, the garage menu with a car and a robot
// chosen, play. The first play goes through the whole tutorial (the drive to the marker really driven),
// ending with "Tu" = 1; back in the menu, the next play starts in the car, where a held drift pays coins
// on the top bar and in the state file at once, and the transform plays its clip and ends in the robot.
TEST_F(GarageGamePlayRun, FromTheMenuTheFirstPlayTeachesTheControlsAndTheNextStartsInTheCarWhereADriftPays) {
    // a car and a robot are chosen on every visit of the menu, then play
    const std::string play =
        "click \"buttonPressed garage\"\nwait 3.5\nclick \"buttonPressed select\"\n"
        "click \"buttonPressed next\"\nclick \"buttonPressed select\"\nclick navigateBack\n"
        "click \"buttonPressed play\"\nwait 4\n";
    std::ostringstream script;
    script << "click OnClickYes\nwait 14\nstate\n" // the splash has given way to the menu
           << play << "state\n"                    // the first step is up
           << "key Y\nwait 2.5\n"                  // walked
           << "key Y\nwait 2.5\nstate\n"           // looked: the transform step
           << "key T\nwait 0.5\nstate\n"           // into the car: the drive
           << "axis Vertical 1\nwait 9\naxis Vertical clear\nwait 0.5\nstate\n" // at the marker: the drift
           << "key Y\nwait 2.5\nstate\n"                                        // drifted: the last step
           << "key T\nwait 0.5\nkey F\nwait 2.5\npref Tu\nstate\n"
           // back to the garage menu, and play again
           << "key Escape\nwait 0.2\nclick OnGarage\nwait 3\n"
           << play << "state\n"
           << "axis Vertical 1\nwait 3\naxis Horizontal 1\nhold Space 1.5\naxis Horizontal clear\n"
           << "axis Vertical clear\nwait 0.5\nstate\n"
           << "key T\nwait 0.3\nstate\nwait 2.5\nstate\nquit\n";
    writeScript(tmp, script.str());
    auto r =
        runGame(tmp, "--headless --frontend garage --script '" + (tmp.path() / "script.txt").string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    auto s = states(r.out);
    ASSERT_EQ(s.size(), 11u) << r.out;
    EXPECT_EQ(s[0]["scene"], "MainMenu");
    EXPECT_EQ(s[1]["scene"], "GamePlay");
    const std::string instruction = "GamePlayHud/disText/disTextValue";
    EXPECT_EQ(textsByPath(s[1])[instruction].rfind("Walk about", 0), 0u) << textsByPath(s[1])[instruction];
    EXPECT_TRUE(hintShown(s[1], "robotStuff")) << "a first play starts as the robot";
    EXPECT_EQ(textsByPath(s[2])[instruction].rfind("Change into the car", 0), 0u);
    EXPECT_TRUE(hintShown(s[3], "carstuff")) << "the transform made the car the form in play";
    EXPECT_EQ(textsByPath(s[3])[instruction].rfind("Follow the arrow to the yellow marker", 0), 0u);
    EXPECT_EQ(textsByPath(s[4])[instruction].rfind("Drift", 0), 0u)
        << "driving into the marker ended the drive";
    EXPECT_EQ(textsByPath(s[5])[instruction].rfind("Change back into the robot", 0), 0u);
    EXPECT_TRUE(hintShown(s[6], "robotStuff"));
    EXPECT_EQ(textsByPath(s[6]).count(instruction), 0u) << "the tutorial is over";
    EXPECT_NE(r.out.find("{\"pref\":\"Tu\",\"value\":1}"), std::string::npos) << r.out;

    // the next play, from the menu again: in the car, and a drift pays on the top bar at once
    EXPECT_EQ(s[7]["scene"], "GamePlay");
    EXPECT_TRUE(hintShown(s[7], "carstuff")) << "in the car from the start";
    EXPECT_EQ(textsByPath(s[7]).count(instruction), 0u) << "no tutorial once it is done";
    const int before = coinsOnHud(s[7]), after = coinsOnHud(s[8]);
    ASSERT_GE(before, 0) << r.out;
    EXPECT_GE(after, before + 20) << "a drift of well over half a second pays";
    EXPECT_EQ(coinsInStateFile(tmp), after) << "saved at once";

    // the transform: its clip over the game, and the robot in play once it is over
    EXPECT_EQ(s[9]["videoPlaying"], true);
    EXPECT_TRUE(hintShown(s[9], "robotStuff"));
    EXPECT_EQ(s[10]["videoPlaying"], false);
    EXPECT_TRUE(hintShown(s[10], "robotStuff"));
    EXPECT_FALSE(hintShown(s[10], "carstuff"));
}

} // namespace
