#pragma once
// What the script parser keeps for any line at all: reading never crashes and either gives a command or
// a reason; a command's numbers lie inside their ranges; and the words of a line that splits, written back
// with quotes, split into the same words. The fuzz target checks it.
#include <string>
#include <string_view>
#include <vector>

#include "app/ScriptDriver.h"
#include "app/ScriptParser.h"

namespace script_fuzz {

/// What went wrong with `line`, or an empty text when the parser behaved.
inline std::string lineFault(std::string_view line) {
    using Kind = app::ScriptCommand::Kind;
    const glm::ivec2 screen{1280, 720};
    std::string error;
    const auto command = app::ScriptParser::parse(std::string(line), screen, error);
    if (!command && error.empty()) return "refused without a reason";
    if (command) {
        const auto& c = *command;
        if ((c.kind == Kind::Wait || c.kind == Kind::Hold) &&
            !(c.seconds >= 0 && c.seconds <= app::ScriptParser::kMaxWait))
            return "a wait outside its range";
        if (c.kind == Kind::Sleep && !(c.seconds >= 0 && c.seconds <= app::ScriptParser::kMaxSleep))
            return "a sleep outside its range";
        if (c.kind == Kind::Frames && (c.count < 0 || c.count > app::ScriptParser::kMaxFrames))
            return "a frame count outside its range";
        if (c.kind == Kind::Axis && !c.clearAxis && !(c.value >= -1 && c.value <= 1))
            return "an axis beyond -1..1";
        if (c.kind == Kind::Pointer && !(c.point.x >= 0 && c.point.y >= 0 && c.point.x <= float(screen.x) &&
                                         c.point.y <= float(screen.y)))
            return "a point off the screen";
    }
    std::vector<std::string> words;
    if (!app::ScriptDriver::split(std::string(line), words)) return {};
    std::string again;
    for (const std::string& w : words) {
        again += again.empty() ? "\"" : " \"";
        for (char c : w) {
            if (c == '"' || c == '\\') again += '\\';
            again += c;
        }
        again += '"';
    }
    std::vector<std::string> back;
    if (!app::ScriptDriver::split(again, back)) return "the quoted words do not split";
    if (back != words) return "the quoted words split differently";
    return {};
}

} // namespace script_fuzz
