#pragma once
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/ScriptParser.h"

namespace app {

class GameApp;

/// Drives the running game from a script, one command a line ('#' starts a comment):
///
///   wait SECONDS              frames of 1/60 s until that much unscaled time has passed
///   sleep SECONDS             real time without frames (work on the game's threads goes on: downloads)
///   frames N                  N frames
///   click NAME_OR_PATH        presses the first active, interactable button of that name or path
///   key KEY                   the key goes down for one frame (and up in the next)
///   hold KEY SECONDS          the key stays down for that long
///   axis NAME VALUE           holds a named axis at VALUE (-1..1); "axis NAME clear" releases it
///   pointer X Y               a tap at screen pixels (origin bottom-left, on the screen)
///   send NAME_OR_PATH MESSAGE [VALUE]   a by-name message (VALUE: integer, number, true/false or text)
///   load SCENE                loads a scene at the end of the next frame
///   text NAME_OR_PATH         prints the label's text
///   pref KEY                  prints a preference
///   state                     prints the scene, time scale, open panels and their texts, preference keys
///   screenshot FILE           draws the game as it is and writes the picture to a PNG file
///   tap NAME_OR_PATH          a finger on the middle of the button, which must be on the screen and on top
///   focus lost|back           the window loses or regains the focus (the game pauses as it does for a
///   player) resize WIDTH HEIGHT       the window (or the headless screen) takes that size in pixels quit
///   ends the run
///
/// Names and paths that contain spaces may be written in double quotes (they must be for `send`).
/// Query output is one JSON object a line on `out`; a failing command (a line `ScriptParser` refuses, or
/// one naming what is not there) writes "SOURCE:LINE: COMMAND: reason" to `err` and the script goes on.
/// The actions that do not go through input (click, axis, send, load) are handed to the game's recorder
/// of plays, so that a replay does them again.
class ScriptDriver {
public:
    /// A driver of `game` that writes answers to `out` and failures to `err`.
    ScriptDriver(GameApp& game, std::ostream& out, std::ostream& err) : game_(game), out_(out), err_(err) {}
    /// Runs every line of `in` (named `source` in messages); answers the number of failed commands.
    int run(std::istream& in, const std::string& source);
    /// Runs one line; answers false when it failed. `quit` sets `quitRequested`.
    bool runLine(const std::string& line, int number);
    /// Whether `quit` was run.
    bool quitRequested() const { return quit_; }
    /// Does a recorded action line (click, axis, send or load) without running a frame; false when it failed.
    bool replayAction(const std::string& line, int number);
    /// Names the script in messages.
    void setSource(const std::string& source) { source_ = source; }

    /// Splits a line into words; double quotes group words, a backslash escapes a quote. False on an
    /// unclosed quote.
    static bool split(const std::string& line, std::vector<std::string>& words);

private:
    std::optional<ScriptCommand> read(const std::string& line, int number);
    bool act(const ScriptCommand& command, int number);
    bool fail(int line, const std::string& command, const std::string& reason);
    GameApp& game_;
    std::ostream& out_;
    std::ostream& err_;
    std::string source_ = "script";
    bool quit_ = false;
};

} // namespace app
