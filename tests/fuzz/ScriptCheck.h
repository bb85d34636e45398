#pragma once
// What the script parser keeps for any line at all: splitting never crashes, and the words of a line
// that splits, written back with quotes, split into the same words. The fuzz target and the corpus test
// both check it.
#include <string>
#include <string_view>
#include <vector>

#include "app/ScriptDriver.h"

namespace script_fuzz {

/// What went wrong with `line`, or an empty text when the parser behaved.
inline std::string lineFault(std::string_view line) {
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
