// Iron Precinct: reads the command line and runs the game.
#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "app/AppOptions.h"
#include "app/GameApp.h"
#include "content/FrontEnds.h"
#include "content/promo/CrossPromotion.h"
#include "engine/render/RenderQuality.h"
#include "game/services/ZunAnalyticsManager.h"

namespace {

// "1280x720" → width and height; false when it is not of that form.
bool parseSize(const std::string& text, int& w, int& h) {
    // Either letter case separates the sides, and only the first one counts: in "1280x720" it sits
    // at index 4, leaving "1280" before it and "720" after.
    auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    try {
        std::size_t a = 0, b = 0;
        // `stoi` stops quietly at the first character that is no digit, so `a` and `b` receive how
        // many characters each number used.
        int pw = std::stoi(text.substr(0, x), &a), ph = std::stoi(text.substr(x + 1), &b);
        // Both numbers must use up their whole part. "1280x720" gives a = 4 and b = 3, matching
        // the lengths; "1280x720px" also gives b = 3, but five characters follow the x, so it is
        // refused. Sides of exactly 64 and 16384 pass.
        if (a != x || b != text.size() - x - 1 || pw < 64 || ph < 64 || pw > 16384 || ph > 16384)
            return false;
        // The outputs are written only once both sides have passed, so a refused text leaves the
        // caller's width and height as they were.
        w = pw;
        h = ph;
        return true;
    } catch (...) {
        // `stoi` throws when a part is empty or has no number ("x720") and when the number does
        // not fit an int; both count as a malformed size.
        return false;
    }
}

// Both front ends' build lists, one scene a line with its build index.
void printScenes(std::FILE* to) {
    for (auto fe : {content::FrontEnd::Campaign, content::FrontEnd::Garage}) {
        // The temporary string lives until the end of this statement, which keeps its `c_str()`
        // valid for the call.
        std::fprintf(to, "%s:\n", std::string(content::frontEndName(fe)).c_str());
        const auto& names = content::sceneNames(fe);
        // The index starts again at 0 for each front end, so a number identifies a scene only
        // together with the heading above it.
        for (std::size_t i = 0; i < names.size(); ++i)
            std::fprintf(to, "  %zu  %s\n", i, names[i].c_str());
    }
}

} // namespace

// Works in three stages: declare the options, let the parser fill them, then check and combine
// what the parser cannot judge alone. The game is built last, from the finished options. Wrong
// values found in the second check return 2; otherwise the exit code is the parser's, 0 for the
// scene list, or what the game's run returns.
int main(int argc, char** argv) {
    app::AppOptions o;
    CLI::App cli{
        "Iron Precinct: a police robot, a motorbike, a flying bike and a city to clear.\n"
        "Without options it opens a window on the first scene of the front end played last; without a "
        "display it runs headless and tells what it did."};
    // The options bind to these variables by reference, so they must outlive the parse. Their
    // initial values are the defaults, and `capture_default_str` copies the value held at that
    // moment into the help text; assign a default before declaring its option.
    std::string window = "1280x720";
    std::string audio = "auto";
    cli.add_flag("--headless", o.headless, "Run without a window, as fast as possible, 1/60 s a frame");
    // The returned pointer is kept because `count()` later tells a front end typed by the user
    // from the default.
    auto* frontEnd = cli.add_option("--frontend", o.frontEnd,
                                    "Front end to start: campaign or garage (default: the one played last)");
    cli.add_option("--data-dir", o.persistentDir, "Folder for saves and preferences (default: per user)");
    cli.add_option("--assets", o.dataDir,
                   "Folder of the shipped game data (default: assets beside the program)");
    auto* script =
        cli.add_option("--script", o.script, "Drive the game from a script file, or - for standard input");
    auto* record = cli.add_option(
        "--record", o.record, "Record every input of the play (with the seed and the frame times) to FILE");
    auto* replay = cli.add_option(
        "--replay", o.replay, "Play a recorded play back frame for frame, then print the state it ended in");
    // The exclusion works both ways: giving both options is a parse error, whichever comes first.
    replay->excludes(script);
    cli.add_option("--window", window, "Window size WIDTHxHEIGHT (also the headless screen size)")
        ->capture_default_str();
    cli.add_flag("--fullscreen", o.fullscreen, "Open the window full screen");
    cli.add_option("--seed", o.seed, "Seed of the game's random source")->capture_default_str();
    cli.add_option(
        "--scene", o.scene,
        "Scene to start in (default: the front end's first, \"Consent\"; also Showcase, Sandbox, Gallery)");
    cli.add_option("--frames", o.frames, "Frames a headless run without a script plays")
        ->check(CLI::Range(1, 10000000))
        ->capture_default_str();
    cli.add_option("--boxes", o.boxes, "Buildings in the showcase city")
        ->check(CLI::Range(0, 200000))
        ->capture_default_str();
    cli.add_option("--audio", audio, "Sound output: auto, device, null or record (lists sounds in 'state')")
        ->check(CLI::IsMember({"auto", "device", "null", "record"}))
        ->capture_default_str();
    auto* benchmark = cli.add_flag(
        "--benchmark", o.benchmark,
        "Play --frames frames as fast as possible and print frames per second, milliseconds a frame "
        "and draw calls (with a window unless --headless)");
    cli.add_option(
           "--level", o.benchmarkLevel,
           "With --benchmark: the campaign level played (0 the first); it starts at once, briefing closed")
        ->check(CLI::Range(0, 1000));
    cli.add_option("--soldiers", o.benchmarkSoldiers,
                   "With --benchmark: soldiers in the campaign level, beyond its spawn points if need be")
        ->check(CLI::Range(0, 2000));
    // Negative switches land in a local that starts false and are inverted into the positive
    // option after the parse.
    bool noStreetLife = false;
    cli.add_flag(
        "--no-street-life", noStreetLife,
        "With --benchmark: play without the city's traffic, passers-by and street props, to see their cost");
    cli.add_option(
        "--analytics-log", o.analyticsLog,
        "Append the game's analytics reports to FILE, one JSON object a line (they never leave the device)");
    cli.add_flag("--gles", o.gles, "Draw through OpenGL ES 3, as phones do, when the machine offers it");
    cli.add_flag("--touch-ui", o.touchUi,
                 "Draw the on-screen touch controls (joystick and buttons) on the desktop too, to try them");
    std::string phone;
    // The value is optional: a bare `--phone` is accepted and still counts as given, so the later
    // test uses `count()` and not the text.
    auto* phoneOption =
        cli.add_option("--phone", phone,
                       "Play the part of an Android phone: a 2400x1080 screen (scaled to fit the desktop) "
                       "through OpenGL ES 3, touch only (the mouse is a finger), the on-screen controls, "
                       "Escape as the back key; 'portrait' holds it upright")
            ->expected(0, 1)
            ->check(CLI::IsMember({"landscape", "portrait"}));
    std::string quality = "medium";
    auto* qualityOption =
        cli.add_option(
               "--quality", quality,
               "Drawing quality: low, medium or high (shadow detail; always at the window's full resolution)")
            ->check(CLI::IsMember({"low", "medium", "high"}))
            ->capture_default_str();
    cli.add_flag("--debug-keys", o.debugKeys,
                 "Developer keys in city missions: K completes the running mission, Z starts it again");
    cli.add_flag("--debug-draw", o.debugDraw, "Draw the developer markers: spawn points and traffic routes");
    cli.add_option(
        "--record-route", o.recordRoute,
        "Record the path driven in the campaign city as a route loop (a waypoint every 10 m) to FILE");
    cli.add_option("--routes", o.routes,
                   "Let the campaign city's traffic also drive the route loops recorded in FILE");
    bool noVsync = false;
    cli.add_option("--promo-host", o.promoHost,
                   "Fetch the cross-promotion pictures from this content host (http:// or https:// URL); "
                   "without it the promotion shows only pictures fetched before");
    cli.add_flag("--no-vsync", noVsync, "Do not wait for the display's refresh");
    bool listScenes = false;
    cli.add_flag("--list-scenes", listScenes, "Print the scenes of both front ends in build order and exit");
    benchmark->excludes(record)->excludes(replay);
    // This macro returns from `main` itself on a parse error and also after printing `--help`, so
    // nothing below runs in those cases.
    CLI11_PARSE(cli, argc, argv);

    // Comes before the checks below, so the list is printed even when, say, `--window` holds a
    // malformed size.
    if (listScenes) {
        printScenes(stdout);
        return 0;
    }

    // Only a name the user typed is checked. The scene list goes to stderr here, as part of the
    // error message.
    if (frontEnd->count() > 0 && !content::frontEndNamed(o.frontEnd)) {
        std::fprintf(stderr, "--frontend: there is no front end '%s'; the front ends and their scenes are:\n",
                     o.frontEnd.c_str());
        printScenes(stderr);
        return 2;
    }
    // `--window` stays text until here. It is checked even with `--phone`, which then replaces the
    // size.
    if (!parseSize(window, o.windowWidth, o.windowHeight)) {
        std::fprintf(stderr, "--window: expected WIDTHxHEIGHT (for example 1280x720), got '%s'\n",
                     window.c_str());
        return 2;
    }
    if (!o.promoHost.empty() && o.promoHost.rfind("http://", 0) != 0 &&
        o.promoHost.rfind("https://", 0) != 0) {
        std::fprintf(stderr, "--promo-host: expected an http:// or https:// address, got '%s'\n",
                     o.promoHost.c_str());
        return 2;
    }
    o.vsync = !noVsync;
    // Must follow the window parsing, since the phone's screen overrides that size. Portrait swaps
    // the long and short sides, and a bare `--phone` means landscape.
    if (phoneOption->count() > 0) {
        o.phone = true;
        o.portrait = phone == "portrait";
        o.windowWidth = o.portrait ? app::kPhoneScreen.shortSide : app::kPhoneScreen.longSide;
        o.windowHeight = o.portrait ? app::kPhoneScreen.longSide : app::kPhoneScreen.shortSide;
        o.touchUi = true; // a phone always shows its on-screen controls
        o.gles = true;
    }
    o.benchmarkStreetLife = !noStreetLife;
    // The parser admits only the three listed names; the fallback covers a lookup that yields
    // nothing.
    engine::setRenderQuality(engine::renderQualityNamed(quality).value_or(engine::RenderQuality::Medium));
    // Tells an explicit `--quality medium` from the default, which leaves the same text in
    // `quality`.
    o.qualityGiven = qualityOption->count() > 0;
    o.frontEndGiven = frontEnd->count() > 0;
    // The parser has already limited the text to four words, so the last branch stands for "auto".
    o.audio = audio == "device"   ? app::AudioChoice::Device
              : audio == "null"   ? app::AudioChoice::Null
              : audio == "record" ? app::AudioChoice::Record
                                  : app::AudioChoice::Automatic;
    // Both settings are handed over before the game object is constructed, so they are in place
    // when its constructor runs; keep that order.
    game::ZunAnalyticsManager::setEventFileForNewFacades(o.analyticsLog);
    content::promo::setPromotionSettings({.contentHost = o.promoHost});
    app::GameApp game(o);
    return game.run();
}
