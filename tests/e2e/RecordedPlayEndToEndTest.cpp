#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/input/InputRecording.h"
#include "tests/e2e/GameRunSupport.h"

using namespace gamerun;

namespace {

// The last JSON line a run printed: the state its play ended in.
std::string lastReport(const std::string& out) {
    std::string last;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] == '{') last = line;
    return last;
}

// A campaign play from the street: walk, shoot the crates, ride, fly, land, walk again and shoot.
const char* const kCampaignPlay = R"(wait 1
hold W 1.2
axis LookX -0.6
wait 0.2
axis LookX clear
axis LookY -0.3
wait 0.15
axis LookY clear
hold F 2.5
axis LookX 0.6
wait 0.2
axis LookX clear
hold D 0.3
key B
wait 0.5
hold W 12
hold A 1
hold W 8
key V
hold Space 10
hold W 6
hold LeftControl 8
key B
wait 2
hold W 5
key R
wait 1
hold W 3
hold F 2
wait 5
quit
)";

// A garage play from the first start: consent, the garage menu (a car and a robot chosen), the tutorial
// as the robot, into the car, a drive to the marker, a drift, shots as the robot, another drive.
const char* const kGaragePlay = R"(click OnClickYes
wait 14
click "buttonPressed garage"
wait 3.5
click "buttonPressed select"
click "buttonPressed next"
click "buttonPressed select"
click navigateBack
click "buttonPressed play"
wait 4
key Y
wait 2.5
key Y
wait 2.5
key T
wait 0.5
axis Vertical 1
wait 9
axis Vertical clear
wait 0.5
key Y
wait 2.5
key T
wait 0.5
hold F 2.5
key T
wait 1
axis Vertical 1
wait 3
axis Horizontal 1
hold Space 1.5
axis Horizontal clear
wait 4
axis Vertical clear
wait 1
key T
wait 3
hold F 2
wait 3
quit
)";

struct RecordedPlay : GameRun {};

} // namespace

// A scripted play of each front end, recorded, replays from a fresh data folder to the same state report:
// the same form at the same place with the same health, the same panels, sounds and saved keys.
TEST_F(RecordedPlay, EachFrontEndReplaysToTheStateItsRecordingEndedIn) {
    struct Case {
        const char* frontEnd;
        const char* args;
        const char* script;
        const char* endForm;
    };
    const Case cases[] = {
        {"campaign", "--frontend campaign --scene GamePlay", kCampaignPlay, "robot"},
        {"garage", "--frontend garage", kGaragePlay, "robot"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frontEnd);
        TempDir dir;
        const auto script = dir.path() / "play.txt";
        const auto recording = dir.path() / "play.rec";
        std::ofstream(script) << c.script;
        auto recorded = runGame(dir, std::string("--headless --audio record ") + c.args + " --script '" +
                                         script.string() + "' --record '" + recording.string() + "'");
        ASSERT_EQ(recorded.status, 0) << recorded.err;

        std::string error;
        auto rec = engine::InputRecording::parse(slurp(recording), error);
        ASSERT_TRUE(rec) << error;
        EXPECT_TRUE(rec->complete);
        EXPECT_EQ(rec->start.frontEnd, c.frontEnd);
        double seconds = 0;
        for (const auto& f : rec->frames)
            seconds += f.seconds;
        EXPECT_GE(seconds, 60.0) << "a minute of play at least";

        const std::string before = lastReport(recorded.out);
        const auto report = nlohmann::json::parse(before);
        ASSERT_TRUE(report["player"].is_object()) << before;
        EXPECT_EQ(report["player"]["form"], c.endForm);
        const auto sounds = report["sounds"].get<std::vector<std::string>>();
        for (const char* clip : {"shot", "transform"})
            EXPECT_NE(std::find(sounds.begin(), sounds.end(), clip), sounds.end()) << clip;

        // the replay starts from a data folder of its own and takes no front end or scene: the file has them
        TempDir other;
        auto replayed = runGame(other, "--headless --audio record --replay '" + recording.string() + "'");
        ASSERT_EQ(replayed.status, 0) << replayed.err;
        EXPECT_EQ(lastReport(replayed.out), before);
    }
}

// A damaged recording is refused before anything plays, with the line that is wrong.
TEST_F(RecordedPlay, AMalformedRecordingIsRefusedWithItsLine) {
    const auto file = tmp.path() / "bad.rec";
    std::ofstream(file)
        << "iron-precinct-input 1\nfrontend campaign\nscene GamePlay\nframe 0.1\nkey down W W\n";
    auto r = runGame(tmp, "--headless --replay '" + file.string() + "'");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("bad.rec: line 5: expected 'key down|up KEY'"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find('{'), std::string::npos) << "nothing was played";
}

// The script refuses numbers outside their range, each with its line, and the run fails; a script path
// that is a folder or missing is refused before anything runs.
TEST_F(RecordedPlay, AScriptsOutOfRangeNumbersAndAFolderAsTheScriptAreRefused) {
    auto r = runGame(tmp, "--headless --window 640x360 --scene GamePlay --script '" +
                              writeScript(tmp, "pointer -1 10\n"
                                               "pointer 10 360\n"
                                               "pointer 640 0\n"
                                               "send GamePlayHud TakeDamage 3000000000\n"
                                               "send GamePlayHud TakeDamage 1e39\n"
                                               "wait 90000\n"
                                               "frames 10000001\n"
                                               "axis LookX 1.5\n"
                                               "pointer 320 180\nstate\n")
                                  .string() +
                              "'");
    EXPECT_EQ(r.status, 1);
    for (const char* line : {"script.txt:1: pointer: (-1, 10) is off the screen of 640x360 pixels",
                             "script.txt:2: pointer: (10, 360) is off the screen",
                             "script.txt:3: pointer: (640, 0) is off the screen",
                             "script.txt:4: send: '3000000000' is beyond the range of a whole-number value",
                             "script.txt:5: send: '1e39' is beyond the range of a number value",
                             "script.txt:6: wait: '90000' is not a number of seconds from 0 to 86400",
                             "script.txt:7: frames: '10000001' is not a frame count",
                             "script.txt:8: axis: '1.5' is not a value from -1 to 1"})
        EXPECT_NE(r.err.find(line), std::string::npos) << line << "\n" << r.err;
    EXPECT_EQ(jsonLines(r.out).size(), 1u) << "the lines in range still ran";

    for (const auto& path : {tmp.path(), tmp.path() / "missing.txt"}) {
        SCOPED_TRACE(path.string());
        auto folder = runGame(tmp, "--headless --script '" + path.string() + "'");
        EXPECT_EQ(folder.status, 1);
        EXPECT_NE(folder.err.find("script " + path.string() + ": "), std::string::npos) << folder.err;
        EXPECT_EQ(folder.out.find('{'), std::string::npos);
    }
}
