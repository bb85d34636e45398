/*
 * Turns a style into readable text by a plain switch over the named values.
 */
#include "game/frontend/TextStyles.h"

namespace game {

std::string toString(TextStyles style) {
    // There is no default case, so compilers that check enum switches can warn when a new style is
    // left out here.
    switch (style) {
    case TextStyles::HeadingStyleA:
        return "HeadingStyleA";
    case TextStyles::HeadingStyleB:
        return "HeadingStyleB";
    case TextStyles::HeadingStyleC:
        return "HeadingStyleC";
    case TextStyles::ContentStyleA:
        return "ContentStyleA";
    case TextStyles::ContentStyleB:
        return "ContentStyleB";
    case TextStyles::ContentStyleC:
        return "ContentStyleC";
    case TextStyles::ButtonStyleA:
        return "ButtonStyleA";
    case TextStyles::ButtonStyleB:
        return "ButtonStyleB";
    case TextStyles::ButtonStyleC:
        return "ButtonStyleC";
    }
    // Reached by a number cast to the enum from outside the list: 12 gives "12".
    return std::to_string(static_cast<std::int32_t>(style));
}

} // namespace game
