#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace engine::ui {

/// Where text sits inside its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// What happens to text wider than its rectangle.
enum class HorizontalWrap {
    Wrap,     ///< breaks lines at the rectangle's width
    Overflow, ///< runs on past the edge
};

/// A text label: string, font, size, colour, alignment and the rich-text subset of `parseRichText`.
class Text : public Graphic {
public:
    /// The string, tags included.
    const std::string& text() const { return text_; }
    /// Replaces the string.
    void setText(std::string t) { text_ = std::move(t); }
    /// The face.
    const std::shared_ptr<const Font>& font() const { return font_; }
    /// Sets the face (none restores the default).
    void setFont(std::shared_ptr<const Font> f) { font_ = f ? std::move(f) : defaultFont(); }
    /// Size in reference units.
    int fontSize() const { return fontSize_; }
    /// Sets the size.
    void setFontSize(int s) { fontSize_ = s > 0 ? s : 1; }
    /// Alignment inside the rectangle.
    TextAnchor alignment() const { return alignment_; }
    /// Sets the alignment.
    void setAlignment(TextAnchor a) { alignment_ = a; }
    /// Whether tags are interpreted.
    bool supportRichText() const { return richText_; }
    /// Turns tag interpretation on or off.
    void setSupportRichText(bool on) { richText_ = on; }
    /// How wide lines are handled.
    HorizontalWrap horizontalOverflow() const { return wrap_; }
    /// Sets how wide lines are handled.
    void setHorizontalOverflow(HorizontalWrap w) { wrap_ = w; }
    /// Line spacing factor (1 is the font's own).
    float lineSpacing() const { return lineSpacing_; }
    /// Sets the line spacing factor.
    void setLineSpacing(float s) { lineSpacing_ = s; }

    /// The string split into styled runs, in reference units.
    std::vector<StyledRun> runs() const;
    /// The string with tags removed.
    std::string plainText() const;
    /// Size the text needs in reference units, wrapped to the rectangle's width when wrapping.
    glm::vec2 preferredSize() const;

    void draw(UiPainter& painter, const PaintContext& context, glm::vec2 offset,
              const std::optional<Color>& colour) const override;

private:
    std::string text_;
    std::shared_ptr<const Font> font_ = defaultFont();
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool richText_ = true;
    HorizontalWrap wrap_ = HorizontalWrap::Wrap;
    float lineSpacing_ = 1.f;
};

} // namespace engine::ui
