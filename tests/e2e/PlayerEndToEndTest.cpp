#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/ImageDecoder.h"
#include "engine/testing/TestWorld.h"
#include "engine/window/SdlWindow.h"

using engine::testing::TempDir;

namespace {

// What the HUD said at one `state`: the form line, whether a practice-target count is shown and which
// control set is up, and the sounds played so far.
struct HudState {
    std::string status, controls;
    bool targetCount = false;
    std::vector<std::string> sounds;
};

std::vector<HudState> hudStates(const std::string& out) {
    std::vector<HudState> states;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] != '{') continue;
        auto j = nlohmann::json::parse(line);
        if (!j.contains("panels")) continue;
        HudState s;
        for (const auto& p : j["panels"])
            for (const auto& t : p["texts"]) {
                const std::string path = t["path"], text = t["text"];
                if (path == "GamePlayHud/status/statusText") s.status = text;
                if (text.rfind("TARGETS", 0) == 0) s.targetCount = true;
                if (path.find("Controls/controlsHint") != std::string::npos)
                    s.controls = path.substr(12, path.find('/', 12) - 12);
            }
        if (j.contains("sounds")) s.sounds = j["sounds"].get<std::vector<std::string>>();
        states.push_back(s);
    }
    return states;
}

int number(const std::string& text, const std::string& before) {
    std::smatch m;
    if (!std::regex_search(text, m, std::regex("(\\d+) " + before))) return -1;
    return std::stoi(m[1]);
}

} // namespace

// The tour a player takes: walk up to the crates and shoot them, change into the motorbike and ride down the
// street, into the flying bike and above the rooftops, down again to the bike and back to the robot.
TEST(PlayerRun, WalkShootRideFlyAndComeBackInTheWindow) {
    constexpr double kHalfRide = 3.5; // seconds of game time
    std::string why;
    if (!engine::SdlWindow::displayAvailable(why))
        GTEST_SKIP() << "needs a display (run under xvfb-run): " << why;
    TempDir tmp;
    const auto game = std::filesystem::path(IP_TEST_HELPERS_DIR) / "iron-precinct";
    ASSERT_TRUE(std::filesystem::exists(game));
    const std::vector<std::string> shots = {"start", "shot", "bike", "fly", "landed", "robot"};
    auto shot = [&](int i) { return (tmp.path() / (shots[static_cast<std::size_t>(i)] + ".png")).string(); };
    std::ostringstream script;
    script << "wait 1\nstate\nscreenshot " << shot(0)
           << "\n"
           // up to the crates, the view on them, fire
           << "hold W 1.2\naxis LookX -0.6\nwait 0.2\naxis LookX clear\naxis LookY -0.3\nwait 0.15\n"
           << "axis LookY clear\nhold F 2.5\nstate\nscreenshot " << shot(1)
           << "\n"
           // face down the street again and ride
           << "axis LookX 0.6\nwait 0.2\naxis LookX clear\nhold D 0.3\nkey B\nwait 0.5\n"
           // seven seconds of throttle in two halves, the HUD read at each
           << "hold W " << kHalfRide << "\nstate\nhold W " << kHalfRide << "\nstate\n"
           << "screenshot " << shot(2)
           << "\n"
           // up above the roofs
           << "key V\nhold Space 10\nstate\nscreenshot " << shot(3)
           << "\n"
           // down, back on the wheels, back on foot
           << "hold LeftControl 8\nkey B\nwait 2\nstate\nscreenshot " << shot(4) << "\n"
           << "key R\nwait 1\nstate\nscreenshot " << shot(5) << "\nquit\n";
    const auto scriptFile = tmp.path() / "tour.txt";
    std::ofstream(scriptFile) << script.str();
    const auto out = tmp.path() / "out.txt", err = tmp.path() / "err.txt";
    const std::string cmd = "'" + game.string() + "' --data-dir '" + (tmp.path() / "save").string() +
                            "' --scene GamePlay --window 640x360 --audio record --script '" +
                            scriptFile.string() + "' >'" + out.string() + "' 2>'" + err.string() +
                            "' </dev/null";
    const int raw = std::system(cmd.c_str());
    std::ifstream o(out), e(err);
    std::stringstream os, es;
    os << o.rdbuf();
    es << e.rdbuf();
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << es.str();

    auto s = hudStates(os.str());
    ASSERT_EQ(s.size(), 7u) << os.str();
    const HudState halfWay = s[2];
    s.erase(s.begin() + 2); // the others line up with the screenshots
    EXPECT_EQ(s[0].status, "ROBOT  100 / 100");
    EXPECT_EQ(s[0].controls, "RobotControls");
    EXPECT_FALSE(s[0].targetCount) << "a campaign level counts its enemies, not practice targets";

    // the crates: shots land on them (their knock) and at least one is blown to pieces (its blast)
    const auto played = [](const HudState& h, const char* clip) {
        return std::count(h.sounds.begin(), h.sounds.end(), clip);
    };
    EXPECT_EQ(s[1].status, "ROBOT  100 / 100");
    EXPECT_EQ(played(s[0], "hit") + played(s[0], "explosion"), 0);
    EXPECT_GE(played(s[1], "hit"), 1) << "shots landed on the crates";
    EXPECT_GE(played(s[1], "explosion"), 1) << "a crate was shot to pieces";
    EXPECT_FALSE(s[1].targetCount);

    // riding down the street: fast at both readings, and the second half covers the ground its speeds
    // give over the half's simulated seconds, so the distance counted is the distance ridden at speed
    EXPECT_EQ(s[2].controls, "BikeControls");
    EXPECT_EQ(s[2].status.rfind("BIKE  100 / 100", 0), 0u) << s[2].status;
    const int speedHalf = number(halfWay.status, "km/h"), speedEnd = number(s[2].status, "km/h");
    const int ridHalf = number(halfWay.status, "m"), ridEnd = number(s[2].status, "m");
    EXPECT_GE(speedHalf, 40) << halfWay.status;
    EXPECT_GE(speedEnd, 40) << s[2].status;
    const double expected = (speedHalf + speedEnd) / 2.0 / 3.6 * kHalfRide;
    EXPECT_GE(ridEnd - ridHalf, 0.75 * expected) << halfWay.status << " then " << s[2].status;
    EXPECT_LE(ridEnd - ridHalf, 1.25 * expected) << halfWay.status << " then " << s[2].status;

    EXPECT_EQ(s[3].controls, "FlyControls");
    EXPECT_EQ(s[3].status.rfind("FLYING BIKE  100 / 100", 0), 0u) << s[3].status;
    EXPECT_GT(number(s[3].status, "m$"), 64) << "above the highest roof: " << s[3].status;

    EXPECT_EQ(s[4].controls, "BikeControls");
    EXPECT_EQ(s[4].status.rfind("BIKE  100 / 100", 0), 0u) << s[4].status;
    EXPECT_EQ(s[5].controls, "RobotControls");
    EXPECT_EQ(s[5].status, "ROBOT  100 / 100");

    // the sounds of the tour
    for (const char* clip : {"shot", "explosion", "transform", "footstep", "bikeEngine", "jet"})
        EXPECT_NE(std::find(s[5].sounds.begin(), s[5].sounds.end(), clip), s[5].sounds.end()) << clip;

    // every picture is the window's full size and shows a scene: many colours from dark to light, not one
    // flat fill (a frame that was never drawn, or drawn black)
    for (int i = 0; i < static_cast<int>(shots.size()); ++i) {
        SCOPED_TRACE(shot(i));
        auto picture = engine::ImageDecoder::decodeFile(shot(i));
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width, 640);
        EXPECT_EQ(picture->height, 360);
        std::set<int> colours;
        int darkest = 255, lightest = 0;
        for (int y = 0; y < picture->height; y += 4)
            for (int x = 0; x < picture->width; x += 4) {
                const auto* p = picture->pixel(x, y);
                colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
                const int light = (p[0] * 3 + p[1] * 6 + p[2]) / 10;
                darkest = std::min(darkest, light);
                lightest = std::max(lightest, light);
            }
        EXPECT_GE(colours.size(), 32u) << "a drawn scene, not a flat fill";
        EXPECT_GE(lightest - darkest, 96) << "from dark to light";
    }
}
