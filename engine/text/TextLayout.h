#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/text/TextRun.h"

namespace engine {

/// Font metrics a layout needs; the window's text renderer answers them from real fonts, headless runs
/// from an estimate.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    /// Advance width in pixels of `text` in the style of `run`.
    virtual float width(const TextRun& run, std::string_view text) = 0;
    /// Natural line height in pixels of the style of `run`.
    virtual float lineHeight(const TextRun& run) = 0;
    /// Height above the baseline in pixels of the style of `run`.
    virtual float ascent(const TextRun& run) = 0;
};

/// The estimate of `approximateTextSize`: 0.5 * size per character, 1.2 * size per line.
class ApproximateTextMetrics : public TextMetrics {
public:
    /// 0.5 * size per character.
    float width(const TextRun& run, std::string_view text) override;
    /// 1.2 * size.
    float lineHeight(const TextRun& run) override { return 1.2f * run.size; }
    /// 0.95 * size.
    float ascent(const TextRun& run) override { return 0.95f * run.size; }
};

/// A piece of one run on one line.
struct TextSegment {
    std::size_t run = 0; ///< index of the run it comes from
    std::string text;    ///< the characters
    float x = 0;         ///< left edge, relative to the line's start
    float width = 0;     ///< advance width
};

/// One line of laid-out text.
struct TextLine {
    std::vector<TextSegment> segments; ///< pieces in reading order
    float width = 0;                   ///< width without trailing spaces
    float height = 0;                  ///< natural height (tallest run on the line)
    float ascent = 0;                  ///< largest ascent on the line
};

/// Text broken into lines.
struct TextLayoutResult {
    std::vector<TextLine> lines; ///< from top to bottom
    glm::vec2 size{0};           ///< widest line, and the line heights times the spacing summed
};

/// Breaks `runs` into lines at '\n' and, when `maxWidth` > 0, at spaces so that lines fit `maxWidth`
/// (a single word wider than that keeps a line of its own). Spaces at a break vanish.
TextLayoutResult layoutText(const std::vector<TextRun>& runs, float maxWidth, float lineSpacing,
                            TextMetrics& metrics);

} // namespace engine
