/*
 * Filters the recorded calls by kind into fresh copies, so a later draw or clear leaves the
 * results alone.
 */
#include "engine/render/RecordingUiPainter.h"

namespace engine {

std::vector<QuadPaint> RecordingUiPainter::quads() const {
    std::vector<QuadPaint> out;
    for (const auto& c : calls_)
        if (auto* q = std::get_if<QuadPaint>(&c)) out.push_back(*q);
    return out;
}

std::vector<TextPaint> RecordingUiPainter::texts() const {
    std::vector<TextPaint> out;
    for (const auto& c : calls_)
        if (auto* t = std::get_if<TextPaint>(&c)) out.push_back(*t);
    return out;
}

std::vector<std::string> RecordingUiPainter::textStrings() const {
    std::vector<std::string> out;
    for (const auto& t : texts()) {
        std::string s;
        // Runs join without a separator: "Sc" and "ore" give "Score". A text without runs still
        // adds an empty string, which keeps indexes in step with texts().
        for (const auto& r : t.runs)
            s += r.text;
        out.push_back(std::move(s));
    }
    return out;
}

} // namespace engine
