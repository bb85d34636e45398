#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/GameRunSupport.h"

using namespace gamerun;

namespace {

using CityMissionRun = GameRun;

const std::string kMissionHeading = "ObjectiveManager/panel/missionStatement/missionStatementText";
const std::string kMissionProgress = "MessagingCanvas/EdgeMessageRight/heading";

// The text shown at a path ending in `pathEnd`, or "".
std::string missionTextAt(const nlohmann::json& state, const std::string& pathEnd) {
    for (const auto& p : state["panels"])
        for (const auto& t : p["texts"]) {
            const std::string path = t["path"];
            if (path.size() >= pathEnd.size() &&
                path.compare(path.size() - pathEnd.size(), pathEnd.size(), pathEnd) == 0)
                return t["text"];
        }
    return "";
}

} // namespace

// The robot runs east along the road into the fight marker at the next crossing: the briefing comes up, the
// progress counts the mission's soldiers as they fall (by message), the last one completes the mission and
// the debriefing shows; the level's own count is left alone.
TEST_F(CityMissionRun, RideIntoAMarkerFightItOutAndReadTheDebriefing) {
    auto script = writeScript(tmp, kPlayingLevel0 + "axis Horizontal 1\n" // east along the road, sprinting
                                                    "hold LeftShift 10\n"
                                                    "axis Horizontal 0\n"
                                                    "wait 1\n"
                                                    "state\n" // 0: the briefing
                                                    "click ok\n"
                                                    "wait 3\n"
                                                    "state\n" // 1: progress 0 of 4
                                                    "send Enemy4 TakeDamage 1000\n"
                                                    "send Enemy5 TakeDamage 1000\n"
                                                    "wait 6\n"
                                                    "state\n" // 2: two down
                                                    "send Enemy6 TakeDamage 1000\n"
                                                    "send Enemy7 TakeDamage 1000\n"
                                                    "wait 6.5\n"
                                                    "state\n" // 3: complete, debriefing
                                                    "pref MissionsDone\n"
                                                    "pref Coins\n");
    GameResult r = runGame(tmp, "--headless --script '" + script.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = jsonLines(r.out);
    ASSERT_EQ(lines.size(), 6u) << r.out;
    EXPECT_EQ(missionTextAt(lines[0], kMissionHeading), "MARKET RAID") << lines[0].dump();
    // the state report follows the mission: its kind, its soldiers among the opponents, where it sends
    // the player (where the arrow points), what is left of it
    const auto& running = lines[1]["mission"];
    EXPECT_EQ(running["kind"], "Enemies") << running.dump();
    EXPECT_EQ(running["progress"], "Enemies Destroyed 0/4");
    EXPECT_EQ(running["opponents"], 4);
    int ours = 0;
    for (const auto& o : lines[1]["opponents"])
        if (o["mission"] == true && o["kind"] == "soldier" && o["health"] > 0) ++ours;
    EXPECT_EQ(ours, 4) << lines[1]["opponents"].dump();
    EXPECT_EQ(lines[1]["objective"]["target"], running["goal"]["name"]) << lines[1]["objective"].dump();
    EXPECT_EQ(lines[2]["mission"]["opponentsLeft"], 2);
    EXPECT_TRUE(lines[3]["mission"].is_null());
    EXPECT_EQ(missionTextAt(lines[1], kMissionProgress), "Enemies Destroyed 0/4");
    EXPECT_EQ(missionTextAt(lines[2], kMissionProgress), "Enemies Destroyed 2/4");
    EXPECT_EQ(missionTextAt(lines[3], kMissionProgress), "")
        << "the right edge is cleared for the debriefing";
    EXPECT_EQ(missionTextAt(lines[3], kMissionHeading), "MISSION COMPLETE") << lines[3].dump();
    EXPECT_EQ(missionTextAt(lines[3], "enemiesLeftText").find("ENEMIES 3 / 3"), 0u)
        << "the level's soldiers are all there";
    EXPECT_NE(r.err.find("Mission Completed"), std::string::npos);
    EXPECT_EQ(lines[4]["value"], "Mission Market Raid") << lines[4].dump();
    EXPECT_EQ(lines[5]["value"], 4 * 100 + 250)
        << "four soldiers and the mission's reward: " << lines[5].dump();

    // the next start remembers it: the pause panel counts it
    auto again = writeScript(tmp, "wait 20\n"
                                  "click Play\n"
                                  "click OnSelect\n"
                                  "click OnSelect\n"
                                  "frames 1\n"
                                  "click \"levelSelection_OnLevelSelect 0\"\n"
                                  "frames 1\n"
                                  "wait 6.2\n"
                                  "click ok\n"
                                  "click OnPause\n"
                                  "frames 2\n"
                                  "state\n");
    GameResult next = runGame(tmp, "--headless --script '" + again.string() + "'");
    ASSERT_EQ(next.status, 0) << next.err;
    auto paused = jsonLines(next.out);
    ASSERT_EQ(paused.size(), 1u) << next.out;
    EXPECT_EQ(missionTextAt(paused[0], "missionsDone/missionsDoneText"), "MISSIONS 1 / 9")
        << paused[0].dump();
}

// A timed mission left alone: the countdown runs down to 0:0, the mission fails and briefs again.
TEST_F(CityMissionRun, ACountdownRunsOutAndTheMissionStartsAgain) {
    auto script = writeScript(tmp, kPlayingLevel0 + "send \"MissionMarker MissionReach\" StartMission\n"
                                                    "wait 1\n"
                                                    "state\n" // 0: briefing and countdown
                                                    "click ok\n"
                                                    "wait 59.5\n"
                                                    "state\n"); // 1: failed and started again
    GameResult r = runGame(tmp, "--headless --script '" + script.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = jsonLines(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    const std::string first = missionTextAt(lines[0], "MissionTimer/timerText");
    EXPECT_TRUE(first == "0:59" || first == "0:58") << first;
    EXPECT_EQ(lines[0]["mission"]["kind"], "MissionReach");
    EXPECT_EQ(lines[0]["mission"]["countdown"], first);
    EXPECT_EQ(lines[0]["mission"]["goal"]["name"], "Destination") << lines[0]["mission"].dump();
    EXPECT_NE(r.err.find("[info] Fail"), std::string::npos) << r.err;
    const std::string again = missionTextAt(lines[1], "MissionTimer/timerText");
    EXPECT_TRUE(again.rfind("0:5", 0) == 0 || again == "1:0") << "the countdown runs again: " << again;
    EXPECT_FALSE(missionTextAt(lines[1], kMissionHeading).empty()) << "and the mission is briefed again";
}
