#pragma once
// Running the game executable from the build folder with a script, for the end-to-end tests.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/testing/TestWorld.h"

namespace gamerun {

using engine::testing::TempDir;

inline std::filesystem::path gameExecutable() {
    return std::filesystem::path(IP_TEST_HELPERS_DIR) / "iron-precinct";
}

struct GameResult {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the game with `args` (already quoted for the shell), folders kept inside `tmp`; `env` goes before
// the program (for example "env -u DISPLAY").
inline GameResult runGame(const TempDir& tmp, const std::string& args, const std::string& env = {}) {
    GameResult r;
    const auto out = tmp.path() / "out.txt", err = tmp.path() / "err.txt";
    std::string cmd = env + " '" + gameExecutable().string() + "' --data-dir '" +
                      (tmp.path() / "save").string() + "' " + args + " >'" + out.string() + "' 2>'" +
                      err.string() + "' </dev/null";
    int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
}

inline std::filesystem::path writeScript(const TempDir& tmp, const std::string& text) {
    auto p = tmp.path() / "script.txt";
    std::ofstream(p) << text;
    return p;
}

inline std::vector<nlohmann::json> jsonLines(const std::string& out) {
    std::vector<nlohmann::json> v;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] == '{') v.push_back(nlohmann::json::parse(line));
    return v;
}

// From a fresh start through consent and the menus into level 0 with robot 0 and bike 0, up to the
// level's start. The menu's interstitial holds the game while it is up, so the script lets it close first.
inline const std::string kIntoLevel0 = "wait 20\n"
                                       "click OnClickYes\n"
                                       "wait 6.1\n"
                                       "wait 5.1\n"
                                       "click Play\n"
                                       "click OnSelect\n"
                                       "click OnSelect\n"
                                       "frames 1\n"
                                       "click \"levelSelection_OnLevelSelect 0\"\n"
                                       "frames 1\n";

// The same, on to play: the level's briefing read and closed, the robot standing at the start.
inline const std::string kPlayingLevel0 = kIntoLevel0 + "wait 6.2\n"
                                                        "click ok\n";

struct GameRun : ::testing::Test {
    TempDir tmp;
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(gameExecutable()))
            << "build the game first (ninja iron-precinct): " << gameExecutable();
    }
};

} // namespace gamerun
