#pragma once
// The roads a new player takes through each front end, played by script headless, in a window and as a
// phone; the screenshots they take are checked for a picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/ImageDecoder.h"
#include "engine/window/SdlWindow.h"
#include "tests/e2e/GameRunSupport.h"

namespace playthrough {

/// How a road is played.
enum class Mode { Headless, Window, Phone };

inline std::string modeName(Mode m) {
    return m == Mode::Headless ? "Headless" : m == Mode::Window ? "Window" : "Phone";
}

/// Writes the lines of a road for one mode: buttons are clicked, or tapped where the player is a finger
/// (a tap fails when the button is off the screen or covered); pictures are taken at 1280x720 and
/// 1920x1080 in the window, at the phone's own size as a phone, and not at all headless. Between
/// pictures the window plays small, so that the software renderer keeps the run short.
struct Road {
    Mode mode;
    std::filesystem::path shots;                 ///< folder of the pictures
    std::string text;                            ///< the script so far
    std::vector<std::filesystem::path> pictures; ///< every picture the script takes, in order
    bool upright = false;                        ///< phone: held in portrait
    static constexpr const char* kSmall = "480 270";
    static constexpr const char* kSmallPhone = "480 216";
    static constexpr const char* kSmallUpright = "216 480";

    /// Turns the phone upright (portrait) or back on its side.
    Road& turn(bool toUpright) {
        upright = toUpright;
        if (mode == Mode::Phone)
            line(std::string("resize ") + (upright ? kSmallUpright : kSmallPhone)).line("frames 2");
        return *this;
    }
    Road& line(const std::string& l) {
        text += l + "\n";
        return *this;
    }
    /// Presses a button as this mode's player does.
    Road& press(const std::string& button) {
        return line(std::string(mode == Mode::Phone ? "tap" : "click") + " \"" + button + "\"");
    }
    /// A `state` report (and, with a window, pictures named `name`).
    Road& look(const std::string& name) {
        line("state");
        if (mode == Mode::Window) {
            for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
                const std::string size = std::to_string(w) + "x" + std::to_string(h);
                pictures.push_back(shots / (name + "-" + size + ".png"));
                line("resize " + std::to_string(w) + " " + std::to_string(h))
                    .line("frames 1")
                    .line("screenshot " + pictures.back().string());
            }
            line(std::string("resize ") + kSmall).line("frames 1");
        } else if (mode == Mode::Phone) {
            pictures.push_back(shots / (name + "-phone.png"));
            line("resize " + std::string(upright ? "518 1152" : "1152 518"))
                .line("frames 1")
                .line("screenshot " + pictures.back().string())
                .line(std::string("resize ") + (upright ? kSmallUpright : kSmallPhone))
                .line("frames 1");
        }
        return *this;
    }
};

/// The game's options for a mode.
inline std::string options(Mode m) {
    switch (m) {
    case Mode::Headless:
        return "--headless";
    case Mode::Window:
        return std::string("--audio record --window ") + "480x270";
    case Mode::Phone:
        return "--audio record --phone"; // the window starts at the phone's shape, then plays small
    }
    return {};
}

/// The `state` reports of a run's output, in order.
inline std::vector<nlohmann::json> states(const std::string& out) {
    std::vector<nlohmann::json> v;
    for (auto& j : gamerun::jsonLines(out))
        if (j.contains("panels")) v.push_back(j);
    return v;
}

/// The text shown at a path ending in `pathEnd` (empty when none shows).
inline std::string textAt(const nlohmann::json& state, const std::string& pathEnd) {
    for (const auto& p : state["panels"])
        for (const auto& t : p["texts"]) {
            const std::string path = t["path"];
            if (path.size() >= pathEnd.size() &&
                path.compare(path.size() - pathEnd.size(), pathEnd.size(), pathEnd) == 0)
                return t["text"];
        }
    return {};
}

/// Whether any path on screen holds `part`.
inline bool shows(const nlohmann::json& state, const std::string& part) {
    for (const auto& p : state["panels"])
        for (const auto& t : p["texts"])
            if (t["path"].get<std::string>().find(part) != std::string::npos) return true;
    return false;
}

/// Checks a picture: it was written, has a plausible size, and is not blank (a drawn screen has many
/// colours; a black, cleared or one-colour frame has a handful).
inline void expectPicture(const std::filesystem::path& file, int width = 0, int height = 0) {
    auto picture = engine::ImageDecoder::decodeFile(file);
    ASSERT_TRUE(picture) << file;
    if (width > 0) {
        EXPECT_EQ(picture->width, width) << file;
        EXPECT_EQ(picture->height, height) << file;
    }
    std::set<std::uint32_t> colours;
    for (int y = 0; y < picture->height; y += 3)
        for (int x = 0; x < picture->width; x += 3) {
            const auto* p = picture->pixel(x, y);
            colours.insert((std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2]);
        }
    EXPECT_GT(colours.size(), 40u) << file << " looks blank";
}

/// Checks every picture of a road (1280x720 and 1920x1080 ones by their names).
inline void expectPictures(const Road& road) {
    for (const auto& f : road.pictures) {
        const std::string name = f.filename().string();
        if (name.find("1280x720") != std::string::npos)
            expectPicture(f, 1280, 720);
        else if (name.find("1920x1080") != std::string::npos)
            expectPicture(f, 1920, 1080);
        else
            expectPicture(f);
    }
}

/// Whether a mode cannot run here, with the reason: the window and the phone need a display; and in a
/// sanitizer build (unoptimised, every access checked) the drawn roads would take many minutes for what
/// the headless road already checks of the game's code, so that build plays the road headless only.
inline bool cannotRun(Mode m, std::string& why) {
    if (m == Mode::Headless) return false;
#if defined(__SANITIZE_ADDRESS__)
    why = "the sanitizer build plays the road headless only";
    return true;
#else
    if (engine::SdlWindow::displayAvailable(why)) return false;
    why = "needs a display (run under xvfb-run): " + why;
    return true;
#endif
}

} // namespace playthrough
