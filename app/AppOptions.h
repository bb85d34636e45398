#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace app {

/// Which audio device the game plays through.
enum class AudioChoice {
    Automatic, ///< the sound card with a window, the recording backend when headless
    Device,    ///< SDL_mixer on the sound card
    Null,      ///< silence
    Record     ///< silence, and `state` lists every sound played
};

/// The command line, parsed.
struct AppOptions {
    bool headless = false;                      ///< run without a window
    std::string frontEnd = "campaign";          ///< "campaign" or "garage"
    bool frontEndGiven = false;                 ///< chosen on the command line (else the one last played)
    std::filesystem::path dataDir;              ///< read-only data folder; empty: the default
    std::filesystem::path persistentDir;        ///< persistent folder; empty: the default
    std::string script;                         ///< script file, "-" for standard input, empty for none
    int windowWidth = 1280;                     ///< window (or headless screen) width
    int windowHeight = 720;                     ///< window (or headless screen) height
    bool fullscreen = false;                    ///< full-screen window
    std::uint64_t seed = 1;                     ///< seed of the game's random source
    std::string scene;                          ///< scene to start in; empty: the default
    int frames = 600;                           ///< frames of a headless run without a script
    int boxes = 240;                            ///< buildings in the showcase
    AudioChoice audio = AudioChoice::Automatic; ///< audio device
    bool vsync = true;                          ///< wait for the display's refresh
    bool gles = false;                          ///< draw through OpenGL ES 3 when the machine offers it
    bool benchmark = false;             ///< run `frames` frames as fast as possible and print their cost
    int benchmarkLevel = -1;            ///< benchmark: the campaign level played (< 0: the chosen one)
    int benchmarkSoldiers = -1;         ///< benchmark: soldiers in the campaign level (< 0: the level's)
    bool benchmarkStreetLife = true;    ///< benchmark: keep the city's traffic, passers-by and street props
    std::filesystem::path analyticsLog; ///< file the analytics reports are appended to; empty: none
    bool touchUi = false;               ///< draw the on-screen touch controls on the desktop too
    bool qualityGiven = false;          ///< `--quality` was given: it wins over the settings for this run
    std::string promoHost;              ///< content host of the cross-promotion archive; empty: none
    std::filesystem::path record;       ///< file the play's inputs are recorded to; empty: none
    std::filesystem::path replay;       ///< recording to play back instead of reading devices; empty: none
    bool debugKeys = false;             ///< the developer keys of the city missions (K completes, Z restarts)
    bool phone = false;                 ///< play the part of an Android phone (see `kPhoneScreen`)
    bool portrait = false;              ///< phone mode: the phone held upright
    bool debugDraw = false;             ///< draw the developer markers (spawn and route gizmos)
    std::filesystem::path
        recordRoute;              ///< file the path driven in the campaign city is recorded to; empty: none
    std::filesystem::path routes; ///< recorded route loops the campaign city's traffic drives too
};

/// The screen phone mode plays: a common Android phone's, 2400 x 1080 pixels held sideways, at its pixel
/// density. The window shows it scaled down to fit the desktop; a headless run has it at full size.
struct PhoneScreen {
    int longSide = 2400;  ///< pixels along the long side
    int shortSide = 1080; ///< pixels along the short side
    float dpi = 395;      ///< dots per inch of the phone's screen (6.7 inches across)
};
/// The phone of phone mode.
inline constexpr PhoneScreen kPhoneScreen{};

} // namespace app
