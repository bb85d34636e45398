#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "tests/e2e/GameRunSupport.h"

using namespace gamerun;

namespace {

// Whether the state report shows a text anywhere on screen.
bool showsText(const nlohmann::json& state, const std::string& text) {
    for (const auto& panel : state["panels"])
        for (const auto& t : panel["texts"])
            if (t["text"] == text) return true;
    return false;
}

} // namespace

// A setting changed on the pause panel takes effect at once and again at the next start: here the
// on-screen controls, whose buttons then show in play.
TEST_F(GameRun, ASettingChangedInPlayHoldsAtOnceAndAfterARestart) {
    auto script = writeScript(tmp, kPlayingLevel0 + "state\n"
                                                    "key Escape\n"
                                                    "frames 2\n"
                                                    "click OnSettings\n"
                                                    "frames 1\n"
                                                    "click onScreenControls\n"
                                                    "click close\n"
                                                    "frames 2\n"
                                                    "state\n"
                                                    "quit\n");
    GameResult first = runGame(tmp, "--headless --script '" + script.string() + "'");
    ASSERT_EQ(first.status, 0) << first.err;
    auto states = jsonLines(first.out);
    ASSERT_EQ(states.size(), 2u) << first.out;
    EXPECT_FALSE(showsText(states[0], "JUMP")) << "no on-screen controls on the desktop at first";
    EXPECT_TRUE(showsText(states[1], "JUMP")) << "at once";

    // consent was given: this start goes on by itself; straight into play
    script = writeScript(tmp, "wait 8\nload GamePlay\nwait 3\nstate\nquit\n");
    GameResult second = runGame(tmp, "--headless --script '" + script.string() + "'");
    ASSERT_EQ(second.status, 0) << second.err;
    states = jsonLines(second.out);
    ASSERT_EQ(states.size(), 1u) << second.out;
    EXPECT_TRUE(showsText(states[0], "JUMP")) << "at the next start";
}
