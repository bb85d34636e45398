#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/e2e/GameRunSupport.h"

using namespace gamerun;

namespace {

// The texts of one `state` report by object path.
std::map<std::string, std::string> texts(const nlohmann::json& state) {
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

int coinsOnHud(const nlohmann::json& state) {
    const auto t = texts(state);
    const auto it = t.find("GamePlayHud/coinText/coinTextValue");
    if (it == t.end() || it->second.rfind("COINS ", 0) != 0) return -1;
    return std::stoi(it->second.substr(6));
}

int coinsInStateFile(const TempDir& tmp) {
    const std::string text = slurp(tmp.path() / "save" / "GameStateData.plist");
    std::smatch m;
    if (!std::regex_search(text, m, std::regex("<key>money</key>\\s*<integer>(-?\\d+)</integer>"))) return -1;
    return std::stoi(m[1]);
}

bool hintShown(const nlohmann::json& state, const std::string& set) {
    return texts(state).count("GamePlayHud/" + set + "/controlsHint/hintText") > 0;
}

struct GarageGamePlayRun : GameRun {};

// A first play goes through the whole tutorial (each step's action done, or its Y shortcut), ending with
// "Tu" = 1; the play after it starts in the car, where a held drift pays coins at once.
TEST_F(GarageGamePlayRun, FirstPlayTeachesTheControlsAndTheNextStartsInTheCarWhereADriftPays) {
    std::ostringstream first;
    first << "wait 2.5\nstate\n"        // the first step is up
          << "key Y\nwait 2.5\n"        // walked
          << "key Y\nwait 2.5\nstate\n" // looked: the transform step
          << "key T\nwait 0.5\nstate\n" // into the car, at once on to the drive
          << "key Y\nwait 2.5\n"        // driven to the marker
          << "key Y\nwait 2.5\nstate\n" // drifted: the last step
          << "key T\nwait 0.5\nkey F\nwait 2.5\npref Tu\nstate\nquit\n";
    writeScript(tmp, first.str());
    auto r = runGame(tmp, "--headless --frontend garage --scene GamePlay --script '" +
                              (tmp.path() / "script.txt").string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    auto s = states(r.out);
    ASSERT_EQ(s.size(), 5u) << r.out;
    const std::string instruction = "GamePlayHud/disText/disTextValue";
    EXPECT_EQ(texts(s[0])[instruction].rfind("Walk about", 0), 0u) << texts(s[0])[instruction];
    EXPECT_TRUE(hintShown(s[0], "robotStuff"));
    EXPECT_EQ(texts(s[1])[instruction].rfind("Change into the car", 0), 0u);
    EXPECT_TRUE(hintShown(s[2], "carstuff")) << "the transform made the car the form in play";
    EXPECT_EQ(texts(s[2])[instruction].rfind("Drive to the yellow marker", 0), 0u);
    EXPECT_EQ(texts(s[3])[instruction].rfind("Change back into the robot", 0), 0u);
    EXPECT_TRUE(hintShown(s[4], "robotStuff"));
    EXPECT_EQ(texts(s[4]).count(instruction), 0u) << "the tutorial is over";
    EXPECT_NE(r.out.find("{\"pref\":\"Tu\",\"value\":1}"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("Transformation video Car.mp4"), std::string::npos);
    EXPECT_NE(r.err.find("Transformation video Robot.mp4"), std::string::npos);

    // the next play: in the car from the start; full throttle, then a hard turn on the handbrake
    std::ostringstream second;
    second << "wait 1\nstate\n"
           << "axis Vertical 1\nwait 3\naxis Horizontal 1\nhold Space 1.5\naxis Horizontal clear\n"
           << "axis Vertical clear\nwait 0.5\nstate\nquit\n";
    writeScript(tmp, second.str());
    r = runGame(tmp, "--headless --frontend garage --scene GamePlay --script '" +
                         (tmp.path() / "script.txt").string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    s = states(r.out);
    ASSERT_EQ(s.size(), 2u) << r.out;
    EXPECT_TRUE(hintShown(s[0], "carstuff"));
    EXPECT_EQ(texts(s[0]).count(instruction), 0u) << "no tutorial once it is done";
    const int before = coinsOnHud(s[0]), after = coinsOnHud(s[1]);
    ASSERT_GE(before, 0) << r.out;
    EXPECT_GE(after, before + 20) << "a drift of well over half a second pays";
    EXPECT_EQ(coinsInStateFile(tmp), after) << "saved at once";
}

} // namespace
