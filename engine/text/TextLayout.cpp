/*
 * Breaks styled runs into lines greedily in one pass and adds up the block's size. A word goes
 * onto a line as soon as it is read, while spaces are held back until the next word shows whether
 * they sit inside a line or at a break. Measurements come from the metrics passed in, so the same
 * walk serves real fonts and the estimate.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>

namespace engine {

namespace {

std::size_t codePoints(std::string_view s) {
    std::size_t n = 0;
    // Skips UTF-8 continuation bytes (10xxxxxx), so a two-byte "é" counts once.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

} // namespace

float ApproximateTextMetrics::width(const TextRun& run, std::string_view text) {
    return 0.5f * run.size * static_cast<float>(codePoints(text));
}

TextLayoutResult layoutText(const std::vector<TextRun>& runs, float maxWidth, float lineSpacing,
                            TextMetrics& metrics) {
    TextLayoutResult out;
    TextLine line;
    float cursor = 0;     // x after the last word placed
    bool hasWord = false; // the line holds a word (not only spaces)
    struct Pending {
        std::size_t run;
        std::string text;
        float width;
    };
    std::vector<Pending> spaces; // spaces waiting for the next word on this line

    auto grow = [&](const TextRun& r) {
        line.height = std::max(line.height, metrics.lineHeight(r));
        line.ascent = std::max(line.ascent, metrics.ascent(r));
    };
    auto append = [&](std::size_t run, const std::string& text, float w) {
        // Touching pieces of one run merge, so "ab cd" becomes a single segment. If rounding makes
        // the two sums differ, a new segment starts at the cursor and positions still hold.
        if (!line.segments.empty() && line.segments.back().run == run &&
            line.segments.back().x + line.segments.back().width == cursor) {
            line.segments.back().text += text;
            line.segments.back().width += w;
        } else {
            line.segments.push_back({run, text, cursor, w});
        }
        cursor += w;
    };
    auto endLine = [&](const TextRun* styleIfEmpty) {
        if (line.height == 0 && styleIfEmpty) grow(*styleIfEmpty);
        // Spaces still pending were never appended, so trailing ones add no width.
        line.width = cursor;
        out.size.x = std::max(out.size.x, line.width);
        out.size.y += line.height * lineSpacing;
        out.lines.push_back(std::move(line));
        line = TextLine{};
        cursor = 0;
        hasWord = false;
        spaces.clear();
    };

    for (std::size_t r = 0; r < runs.size(); ++r) {
        const TextRun& run = runs[r];
        const std::string& t = run.text;
        // An empty run has no characters to place but still lends its style's height to the line.
        if (t.empty()) grow(run);
        std::size_t i = 0;
        while (i < t.size()) {
            if (t[i] == '\n') {
                grow(run);
                endLine(&run);
                ++i;
                continue;
            }
            if (t[i] == ' ') {
                std::size_t j = i;
                while (j < t.size() && t[j] == ' ')
                    ++j;
                std::string s = t.substr(i, j - i);
                spaces.push_back({r, s, metrics.width(run, s)});
                grow(run);
                i = j;
                continue;
            }
            std::size_t j = i;
            while (j < t.size() && t[j] != ' ' && t[j] != '\n')
                ++j;
            std::string word = t.substr(i, j - i);
            float w = metrics.width(run, word);
            float spaceW = 0;
            for (const auto& s : spaces)
                spaceW += s.width;
            // At 5 pixels a character, "aa bb" needs 10 + 5 + 10 = 25, so it breaks at a maxWidth
            // of 20 and fits at 25. The 0.01 absorbs float rounding. Without hasWord, an overlong
            // first word would leave an empty line above it.
            if (maxWidth > 0 && hasWord && cursor + spaceW + w > maxWidth + 0.01f) {
                endLine(nullptr);
            } else {
                for (const auto& s : spaces)
                    append(s.run, s.text, s.width);
            }
            spaces.clear();
            grow(run);
            append(r, word, w);
            hasWord = true;
            i = j;
        }
    }
    // the last line (also the only line of an empty text)
    if (!runs.empty() && (!line.segments.empty() || line.height > 0 || out.lines.empty()))
        endLine(&runs.back());
    // No runs give no lines and a zero size. A single run "a\n" gives one line, because nothing
    // after the newline has height.
    return out;
}

} // namespace engine
