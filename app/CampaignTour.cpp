/*
 * Plays the first level from consent to the saved win by feeding script lines to a ScriptDriver
 * and reading the game's answers back as JSON. Each stage runs its lines, asks for the state, and
 * compares the scene name or a text on a panel with what a player should see. A match adds a
 * sentence to the tale, a mismatch ends the run with status 1. The stages build on each other: the
 * soldier count read from the HUD decides how many hits the next stage sends.
 */
#include "app/CampaignTour.h"

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "app/ScriptDriver.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"

namespace app {

namespace {

// The text shown at a path ending in `end` (empty when none shows).
std::string textAt(const nlohmann::json& state, const std::string& end) {
    if (!state.contains("panels")) return {};
    for (const auto& p : state["panels"])
        for (const auto& t : p["texts"]) {
            const std::string path = t["path"];
            // The length is compared first because the subtraction after it would wrap round for a
            // path shorter than the ending. The first matching text wins.
            if (path.size() >= end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0)
                return t["text"];
        }
    return {};
}

// The last of "ENEMIES a / b": how many soldiers the level has (0 when it does not say).
int soldiersOf(const std::string& counter) {
    const auto slash = counter.rfind('/');
    if (slash == std::string::npos) return 0;
    try {
        // For "ENEMIES 0 / 5" the part after the last slash is " 5"; stoi skips the blank and
        // gives 5. Text without a number makes it throw, which counts as 0.
        return std::stoi(counter.substr(slash + 1));
    } catch (...) {
        return 0;
    }
}

} // namespace

int CampaignTour::run() {
    std::ostringstream answers, failures;
    ScriptDriver driver(game_, answers, failures);
    driver.setSource("the campaign road");
    int number = 0;
    // runs script lines, then answers the state the game is in
    auto step = [&](const std::vector<std::string>& lines) {
        for (const auto& l : lines)
            driver.runLine(l, ++number);
        // What the lines themselves answered is dropped, so that the buffer holds the one JSON
        // document of the state and can be parsed whole.
        answers.str("");
        driver.runLine("state", ++number);
        return nlohmann::json::parse(answers.str(), nullptr, false);
    };
    // The tale ends with the missing step, the scene the game was in and whatever the driver
    // complained about; the 1 is passed on as run()'s result.
    auto stop = [&](const std::string& what, const nlohmann::json& state) {
        out_ << "The road stopped: " << what << " did not come (scene '" << state.value("scene", "?") << "')."
             << (failures.str().empty() ? "" : " The driver said:\n" + failures.str());
        return 1;
    };

    game_.frame(GameApp::kFixedFrame);
    auto s = step({});
    if (s.value("scene", "") != "Consent") return stop("the consent scene", s);
    out_ << "Scene \"Consent\": the first start asks once for consent to personalised ads (\""
         << textAt(s, "TermsPanel/headingBox/heading") << "\"); the player agrees.\n";

    s = step({"wait 20", "click OnClickYes", "wait 11.2"});
    if (s.value("scene", "") != "MainMenu") return stop("the campaign menu", s);
    out_ << "Scene \"MainMenu\": the campaign menu (" << textAt(s, "MAIN_MENU/Play/PlayCaption") << ", "
         << textAt(s, "MAIN_MENU/Store/StoreCaption") << ", ...); the player presses Play, takes the first "
         << "robot and the first bike, and chooses level 1.\n";

    s = step({"click Play", "click OnSelect", "click OnSelect", "frames 1",
              "click \"levelSelection_OnLevelSelect 0\"", "frames 1", "wait 6.2"});
    const std::string briefing = textAt(s, "missionStatement/missionStatementText");
    const std::string counter = textAt(s, "enemiesLeft/enemiesLeftText");
    // A counter that cannot be read gives 0 and stops the road here; otherwise the next stage
    // would hit nobody and wait for a win in vain.
    const int soldiers = soldiersOf(counter);
    if (s.value("scene", "") != "GamePlay" || briefing.empty() || soldiers <= 0)
        return stop("the level's briefing", s);
    out_ << "Scene \"GamePlay\": the level starts in the city with its briefing, \"" << briefing
         << "\", and the HUD counts \"" << counter << "\".\n";

    std::vector<std::string> kills = {"click ok"};
    // The soldiers are addressed by name, Enemy1 up to the count from the HUD, so the level has to
    // number them from 1 without gaps.
    for (int i = 1; i <= soldiers; ++i)
        kills.push_back("send Enemy" + std::to_string(i) + " TakeDamage 1000");
    kills.emplace_back("wait 4.2");
    s = step(kills);
    const std::string accomplished = textAt(s, "missionStatement/missionStatementText");
    if (accomplished != "MISSION ACCOMPLISHED") return stop("\"MISSION ACCOMPLISHED\"", s);
    out_ << "The " << soldiers
         << " soldiers go down (the script hits each one), and four seconds after the last \"" << accomplished
         << "\" comes up.\n";

    s = step({"click ok", "wait 3.5"});
    const std::string complete = textAt(s, "levelCompletePanel/title/titleText");
    if (complete.empty()) return stop("the completion panel", s);
    answers.str("");
    driver.runLine("pref GameState", ++number);
    const auto pref = nlohmann::json::parse(answers.str(), nullptr, false);
    bool nextOpen = false;
    // The preference's value is itself JSON in a string, so it takes a second parse to look into
    // the save.
    if (pref.is_object() && pref["value"].is_string()) {
        const auto save = nlohmann::json::parse(pref["value"].get<std::string>(), nullptr, false);
        // Index 1 is level 2. An entry without a "locked" field counts as locked, so the step
        // passes only when the save says outright that the level is open.
        nextOpen = save.is_object() && !save["data"]["levelModel"][1].value("locked", true);
    }
    if (!nextOpen) return stop("the save with level 2 open", s);
    out_ << "Level won: \"" << complete << "\". The campaign save was written at once (the preference "
         << "\"GameState\" in "
         << (engine::Application::persistentDataPath() / engine::PlayerPrefs::kFileName).string()
         << "): level 2 is open now.\n";

    s = step({"click Next", "frames 3"});
    if (s.value("scene", "") != "MainMenu") return stop("the way back to the menu", s);
    out_ << "Back in scene \"MainMenu\", where level 2 waits.\n";
    return 0;
}

} // namespace app
