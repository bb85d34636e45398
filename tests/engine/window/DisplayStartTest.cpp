/*
 * Tests how a display is started: when a start is retried, when an off-screen fallback will do and
 * how a failure is worded. A scripted driver stands in for SDL, handing out prepared results and
 * counting the calls, so no real display is touched and no time is spent waiting. One table covers
 * the start itself, and a second test checks the wording of the message alone.
 */
#include "engine/window/DisplayStart.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <vector>

using engine::LogCapture;
using engine::LogLevel;
namespace display = engine::display;

namespace {

/// A video driver that gives the scripted starts in turn (the last one again once they run out) and counts
/// stops and pauses.
struct ScriptedDriver {
    // Must hold at least one entry: with none, size() - 1 would wrap round and the index would run
    // past the end.
    std::vector<display::Attempt> starts;
    std::size_t next = 0;
    int stops = 0;
    int pauses = 0;

    // The callbacks keep a pointer to this object, so it has to outlive the driver and stay where
    // it is. They are given in the order start, stop, pause; the pause ignores its length and
    // returns at once.
    display::Driver driver() {
        return {[this] { return starts[std::min(next++, starts.size() - 1)]; }, [this] { ++stops; },
                [this](int) { ++pauses; }};
    }
};

const display::Attempt kX11{true, "x11", ""};
const display::Attempt kFellBack{true, "offscreen", "x11 not available"};
const display::Attempt kInitFailed{false, "", "No available video device"};
// One try more than there are pauses, since a pause comes between two tries. The expected messages
// below spell out 5 tries, so a change to the pause table means changing them too.
constexpr int kTries = static_cast<int>(std::size(display::kRetryPausesMs)) + 1;

} // namespace

TEST(DisplayStart, NamedDisplaysThatDoNotAnswerAreRetriedAndReportedAsUnreachable) {
    struct Case {
        const char* what;
        display::Named named;
        bool allowOffscreen;
        std::vector<display::Attempt> starts;
        bool ok;
        int attempts;
        std::string why; // when not ok
        // A start that succeeded with an unwanted driver has to be stopped before the next try or
        // before giving up; one that failed outright leaves nothing to stop. Hence kTries stops
        // when every fallback is refused, kTries - 1 when the last one is kept, and 0 when SDL
        // itself fails.
        int stops;
    };
    const display::Named x11{":45", "", false};
    const Case cases[] = {
        {"nothing named",
         {},
         false,
         {kX11},
         false,
         0,
         "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)",
         0},
        {"an X server that answers", x11, false, {kX11}, true, 1, "", 0},
        {"an X server busy for two tries", x11, false, {kFellBack, kFellBack, kX11}, true, 3, "", 2},
        {"an X server that never answers",
         x11,
         false,
         {kFellBack},
         false,
         kTries,
         "the X server at DISPLAY=:45 could not be reached (x11 not available) after 5 tries",
         kTries},
        {"SDL failing outright on the X server",
         x11,
         false,
         {{false, "", "XOpenDisplay failed"}},
         false,
         kTries,
         "the X server at DISPLAY=:45 could not be reached (XOpenDisplay failed) after 5 tries",
         0},
        {"an unreachable X server where off-screen will do",
         x11,
         true,
         {kFellBack},
         true,
         kTries,
         "",
         kTries - 1},
        {"a Wayland compositor that never answers",
         {"", "wayland-0", false},
         false,
         {kFellBack},
         false,
         kTries,
         "the Wayland compositor at WAYLAND_DISPLAY=wayland-0 could not be reached (x11 not available) after "
         "5 "
         "tries",
         kTries},
        {"off-screen asked for with nothing named", {}, true, {kFellBack}, true, 1, "", 0},
        {"only the dummy driver with nothing named",
         {},
         true,
         {{true, "dummy", ""}},
         false,
         1,
         "no display (SDL found only its dummy driver)",
         1},
        {"SDL failing with nothing named",
         {},
         true,
         {kInitFailed},
         false,
         1,
         "no display (No available video device)",
         0},
        {"the player's own driver", {"", "", true}, false, {{true, "dummy", ""}}, true, 1, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        // Made anew for each case, so the script position and the counters start from zero.
        ScriptedDriver sdl{c.starts};
        const display::Outcome out = display::start(c.named, c.allowOffscreen, sdl.driver());
        EXPECT_EQ(out.ok, c.ok);
        EXPECT_EQ(out.attempts, c.attempts);
        EXPECT_EQ(out.why, c.ok ? "" : c.why);
        EXPECT_EQ(sdl.stops, c.stops);
        // No pause follows the last try. The max() covers the case with nothing named, which gives
        // up after 0 attempts and would otherwise expect -1.
        EXPECT_EQ(sdl.pauses, std::max(0, c.attempts - 1));
        // every retry is announced, so a slow start under load can be told from a missing display
        EXPECT_EQ(log.countLevel(LogLevel::Warning),
                  std::max(0, c.attempts - 1) + (c.ok && c.allowOffscreen && c.named.any() ? 1 : 0));
    }
}

TEST(DisplayStart, BothNamedDisplaysAreNamedWhenNeitherAnswers) {
    EXPECT_EQ(
        display::unreachable({":0", "wayland-1", false}, "x11 not available; wayland not available"),
        "the X server at DISPLAY=:0 and the Wayland compositor at WAYLAND_DISPLAY=wayland-1 could not be "
        "reached (x11 not available; wayland not available)");
    // An empty reason leaves out the parentheses as well.
    EXPECT_EQ(display::unreachable({":0", "", false}, ""), "the X server at DISPLAY=:0 could not be reached");
}
