#pragma once
#include <optional>
#include <vector>

#include "game/core/Singleton.h"
#include "game/frontend/Style.h"
#include "game/frontend/TextStyles.h"

namespace game {

/// The registry of text styles, indexed by `TextStyles` value; alive across scene loads.
class GameUIStyleManager : public Singleton<GameUIStyleManager> {
public:
    /// The styles, indexed by `TextStyles` value (a setting of the scene object).
    std::vector<Style> styles;

    /// The style of `styleEnum`, or none (with a log line) when the registry has no such entry.
    std::optional<Style> GetStyle(TextStyles styleEnum) const;

    /// The game's nine styles, in `TextStyles` order: bold light headings, readable contents, button labels.
    static std::vector<Style> defaultStyles();

protected:
    void OnApplicationQuitCallback() override {}
    void OnEnableCallback() override {}
};

} // namespace game
