#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/GameRunSupport.h"

using namespace gamerun;

namespace {

// The bot that plays the city's missions from the state report (scripts/play/mission_bot.py), on the
// game built beside the tests, headless.
std::filesystem::path missionBot() {
    return std::filesystem::path(IP_ASSETS_DIR).parent_path() / "scripts" / "play" / "mission_bot.py";
}

struct MissionPlay {
    const char* kind;
    const char* mission;  // what the first start of the kind's marker draws
    const char* progress; // how its right-edge message begins
    double healthLeft;    // at least this much health at the end
};

class MissionPlayRun : public ::testing::TestWithParam<MissionPlay> {};

} // namespace

// One mission of each kind played to its end by keys, axes and the view alone: ridden into its marker,
// briefed, fought, chased, reached or held, and debriefed, with its progress on the right edge as it goes
// (the soldiers down, the distance to the car or to the destination, the time held).
TEST_P(MissionPlayRun, PlayedToTheEndByTheBot) {
    const MissionPlay& p = GetParam();
    ASSERT_TRUE(std::filesystem::exists(gameExecutable())) << gameExecutable();
    TempDir tmp;
    const auto out = tmp.path() / "out.txt", err = tmp.path() / "err.txt";
    const std::string cmd = "python3 '" + missionBot().string() + "' --game '" + gameExecutable().string() +
                            "' --kind " + p.kind + " >'" + out.string() + "' 2>'" + err.string() + "'";
    const int raw = std::system(cmd.c_str());
    const auto lines = jsonLines(slurp(out));
    ASSERT_EQ(lines.size(), 1u) << slurp(err);
    const nlohmann::json& r = lines[0];
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << r.dump();
    EXPECT_EQ(r["mission"], p.mission) << r.dump();
    EXPECT_FALSE(r["briefing"].get<std::string>().empty());
    EXPECT_TRUE(r["completed"]) << r.dump();
    EXPECT_EQ(r["debriefing"], "MISSION COMPLETE");
    EXPECT_GE(r["health"].get<double>(), p.healthLeft) << r.dump();
    ASSERT_GE(r["progress"].size(), 2u) << "the progress moves as the mission is played: " << r.dump();
    for (const auto& shown : r["progress"])
        EXPECT_EQ(shown.get<std::string>().rfind(p.progress, 0), 0u) << shown;
    EXPECT_NE(r["progress"].front(), r["progress"].back());
}

INSTANTIATE_TEST_SUITE_P(
    EachKind, MissionPlayRun,
    ::testing::Values(MissionPlay{"Enemies", "Mission Market Raid", "Enemies Destroyed ", 1},
                      MissionPlay{"Chase", "Mission Getaway", "Enemy Distance ", 1},
                      MissionPlay{"MissionReach", "Mission Backup Call", "Destination ", 1},
                      MissionPlay{"MissionCapture", "Mission Hold The Square", "Point Held ", 1}),
    [](const auto& info) { return std::string(info.param.kind); });
