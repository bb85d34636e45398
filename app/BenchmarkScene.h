#pragma once

namespace app {

/// Sets a campaign level up for a benchmark run: the chosen level starts at once with as many soldiers
/// as asked for (more than its spawn points hold stand in rings round them), and its briefing is closed,
/// so the frames measured are play. Scenes other than the campaign's gameplay are left as they are.
class BenchmarkScene {
public:
    /// Prepares the scene that is loaded now; `level` < 0 keeps the chosen level, `soldiers` < 0 the
    /// level's own count. Runs frames through `frame` while it waits for the level's panels.
    template <class FrameFn> static void prepare(int level, int soldiers, FrameFn&& frame) {
        if (!startLevel(level)) return;
        setSoldierCount(soldiers);
        // the briefing opens with the level; close it as a player would
        for (int i = 0; i < 30 && !closeBriefing(); ++i)
            frame();
    }

    /// Takes the city's life (traffic, passers-by, street props) out of the scene, to measure its cost.
    static void removeStreetLife();

private:
    static bool startLevel(int level);
    static void setSoldierCount(int soldiers);
    static bool closeBriefing();
};

} // namespace app
