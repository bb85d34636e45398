#pragma once
#include <string>
#include <variant>
#include <vector>

#include "engine/render/UiPainter.h"

namespace engine {

/// A painter that draws nothing and keeps every call, for tests of widgets and layouts.
class RecordingUiPainter : public UiPainter {
public:
    /// A clip push.
    struct PushClip {
        PaintRect rect; ///< the rectangle asked for
    };
    /// A clip pop.
    struct PopClip {};
    /// One recorded call.
    using Call = std::variant<QuadPaint, TextPaint, PushClip, PopClip>;

    void drawQuad(const QuadPaint& quad) override { calls_.emplace_back(quad); }
    void drawText(const TextPaint& text) override { calls_.emplace_back(text); }
    glm::vec2 measureText(const std::vector<TextRun>& runs, float maxWidth, float lineSpacing = 1) override {
        return approximateTextSize(runs, maxWidth, lineSpacing);
    }
    void pushClip(const PaintRect& rect) override { calls_.emplace_back(PushClip{rect}); }
    void popClip() override { calls_.emplace_back(PopClip{}); }

    /// Every call so far, oldest first.
    const std::vector<Call>& calls() const { return calls_; }
    /// The quads drawn, oldest first.
    std::vector<QuadPaint> quads() const;
    /// The text blocks drawn, oldest first.
    std::vector<TextPaint> texts() const;
    /// The plain text of every text block drawn (runs joined), oldest first.
    std::vector<std::string> textStrings() const;
    /// Forgets every call.
    void clear() { calls_.clear(); }

private:
    std::vector<Call> calls_;
};

} // namespace engine
