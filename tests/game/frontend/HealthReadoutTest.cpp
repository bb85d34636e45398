#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frontend/HealthReadout.h"

using game::HealthReadout;

// The HUD's health is read against the form's current maximum (raised by a revive) and shows nothing once
// it is gone.
TEST(HealthReadoutTest, HealthIsShownAgainstTheCurrentMaximumAndEmptyAtNone) {
    struct Read {
        float health;
        const char* line;
        float fraction;
    };
    // one 100-point form through a fight, a revive to 150 and a death
    const std::vector<Read> reads = {
        {90, "ROBOT  90 / 100", 0.9f},   {0.4f, "ROBOT  1 / 100", 0.004f}, {150, "ROBOT  150 / 150", 1.f},
        {120, "ROBOT  120 / 150", 0.8f}, {0, "ROBOT  0 / 150", 0.f},       {-30, "ROBOT  0 / 150", 0.f},
    };
    HealthReadout readout;
    for (const Read& r : reads) {
        SCOPED_TRACE(r.line);
        readout.read(r.health, 100);
        EXPECT_EQ(readout.line("ROBOT"), r.line);
        EXPECT_FLOAT_EQ(readout.fraction(), r.fraction);
    }
    HealthReadout none;
    none.read(0, 0);
    EXPECT_EQ(none.fraction(), 0.f);
}

// An eased bar that empties lands on empty within a few seconds instead of creeping towards it for ever.
TEST(HealthReadoutTest, AnEasedBarLandsOnItsTarget) {
    float shown = 1;
    int frames = 0;
    while (shown != 0 && frames < 1000) {
        shown = HealthReadout::ease(shown, 0, 0.04f);
        ++frames;
    }
    EXPECT_EQ(shown, 0.f);
    EXPECT_LT(frames, 200);
    EXPECT_FLOAT_EQ(HealthReadout::ease(0.5f, 1, 0.5f), 0.75f);
}
