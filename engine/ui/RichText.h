#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/UiPainter.h"
#include "engine/ui/Color.h"

namespace engine::ui {

/// One stretch of text drawn with a single style.
using StyledRun = engine::TextRun;

/// Splits text with the tags `<b>`, `<i>`, `<color=#rrggbb[aa]|name>` and `<size=n>` (nested, each
/// closed by its `</...>`) into styled runs. Anything that is not a well-formed tag stays as text.
/// With `rich` false the whole text is one run.
std::vector<StyledRun> parseRichText(std::string_view text, float size, const Color& color, bool rich = true);

/// The text of the runs without tags.
std::string plainText(const std::vector<StyledRun>& runs);

} // namespace engine::ui
