#include "game/frontend/GameUIStyleManager.h"

#include "engine/core/Log.h"

namespace game {

// Hands out a copy, so a caller can change its fields without altering the registry.
std::optional<Style> GameUIStyleManager::GetStyle(TextStyles styleEnum) const {
    auto index = static_cast<std::int32_t>(styleEnum);
    // The sign test must come before the cast, which would turn a negative value into a huge
    // index.
    if (index >= 0 && static_cast<std::size_t>(index) < styles.size())
        return styles[static_cast<std::size_t>(index)];
    engine::Log::info("1988 : Style With Enum " + toString(styleEnum) + "Not Found , Array out of bounds");
    return std::nullopt;
}

std::vector<Style> GameUIStyleManager::defaultStyles() {
    using engine::ui::rgba8;
    auto make = [](int size, engine::ui::Color colour, bool shadow, bool outline) {
        Style s;
        s.fontSize = size;
        s.fontColor = colour;
        s.ifShadow = shadow;
        s.shadowColor = rgba8(0, 0, 0, 140);
        s.ifOutline = outline;
        s.outlineColor = rgba8(10, 20, 40, 200);
        return s;
    };
    const auto bold = std::make_shared<const engine::ui::Font>(
        engine::ui::Font{"DejaVuSans-Bold", "fonts/DejaVuSans-Bold.ttf"});
    std::vector<Style> out = {
        make(44, rgba8(255, 214, 64), true, true),   // HeadingStyleA: gold, for big news
        make(36, rgba8(255, 255, 255), true, false), // HeadingStyleB: white
        make(30, rgba8(120, 200, 255), true, false), // HeadingStyleC: police blue
        // the light content texts keep a dark edge: on the HUD they stand over pale sidewalks and roofs
        make(26, rgba8(240, 240, 240), true, true),  // ContentStyleA
        make(22, rgba8(210, 220, 235), true, true),  // ContentStyleB
        make(18, rgba8(180, 190, 205), true, false), // ContentStyleC
        make(28, rgba8(255, 255, 255), true, true),  // ButtonStyleA
        make(24, rgba8(20, 30, 50), false, false),   // ButtonStyleB: dark on light buttons
        make(20, rgba8(255, 214, 64), true, false),  // ButtonStyleC
    };
    for (int i : {0, 1, 2, 6, 8})
        out[static_cast<std::size_t>(i)].font = bold;
    return out;
}

} // namespace game
