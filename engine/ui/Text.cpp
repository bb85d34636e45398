/*
 * Text's measuring side: it works in reference units from the same rich-text parser as drawing,
 * and a width of 0 stands for no wrapping.
 */
#include "engine/ui/Text.h"

#include "engine/ui/RectTransform.h"

namespace engine::ui {

std::vector<StyledRun> Text::runs() const {
    return parseRichText(text_, float(fontSize_), color(), richText_);
}

std::string Text::plainText() const {
    return ui::plainText(runs());
}

glm::vec2 Text::preferredSize() const {
    float maxWidth = wrap_ == HorizontalWrap::Wrap ? rectTransform()->rect().width : 0.f;
    return engine::measuredTextSize(runs(), maxWidth, lineSpacing_);
}

} // namespace engine::ui
