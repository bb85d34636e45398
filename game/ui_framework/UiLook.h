#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frontend/TextStyles.h"

namespace game {

/// The shared look of the game's interface: its colours, the standard button and styled labels, so that
/// every scene builds panels and buttons that look alike.
class UiLook {
public:
    /// Dark navy of panel backgrounds.
    static constexpr engine::ui::Color panelColor = engine::ui::rgba8(12, 24, 48, 232);
    /// Light blue of panel borders.
    static constexpr engine::ui::Color borderColor = engine::ui::rgba8(90, 170, 255, 255);
    /// Gold accent.
    static constexpr engine::ui::Color accentColor = engine::ui::rgba8(255, 196, 0, 255);
    /// Blue of ordinary buttons.
    static constexpr engine::ui::Color buttonColor = engine::ui::rgba8(30, 110, 220, 255);
    /// Red of cancelling buttons.
    static constexpr engine::ui::Color cancelColor = engine::ui::rgba8(196, 48, 48, 255);
    /// Green of confirming buttons.
    static constexpr engine::ui::Color confirmColor = engine::ui::rgba8(40, 160, 80, 255);
    /// The shade laid over everything behind a panel that waits for an answer.
    static constexpr engine::ui::Color dimColor = engine::ui::rgba8(0, 0, 0, 170);

    /// An element under `parent` anchored at `anchor` (fractions of the parent), with a size and an offset.
    static engine::GameObject* element(engine::GameObject* parent, const std::string& name, glm::vec2 anchor,
                                       glm::vec2 size, glm::vec2 offset = {0, 0});
    /// A panel background: coloured image with a border outline. The panel answers the keys and pads while
    /// the game's time stands still (an automatic focus navigator: arrows, Enter / Space / "A", Escape /
    /// "B" on the button named "OnResume", "close", "LaterClick", "NotNow", "ok", "Back" or "navigateBack").
    static engine::ui::Image* panelBackground(engine::GameObject* object,
                                              engine::ui::Color colour = panelColor);
    /// The background of a panel that waits for an answer: the whole screen behind it dimmed (a shade
    /// that takes every press missing the panel's buttons, so nothing under it can be pressed), and the
    /// panel's face over that shade. Both are children of `panel`, added before anything else in it so
    /// they are drawn first, and come and go with it. The panel answers the keys and pads whenever it is up.
    /// Answers the face.
    static engine::ui::Image* dialogBackground(engine::GameObject* panel,
                                               engine::ui::Color colour = panelColor);
    /// A label in one of the game's text styles, filling its element.
    static engine::ui::Text* label(engine::GameObject* parent, const std::string& name,
                                   const std::string& text, TextStyles style,
                                   engine::ui::TextAnchor alignment = engine::ui::TextAnchor::MiddleCenter);
    /// Gives a label the face, size, colour and effects of a style of the game's registry.
    static void applyStyle(engine::ui::Text& text, TextStyles style);
    /// The standard button: a coloured plate with a shadow and a centred caption. The caption's object is
    /// named `labelName` (empty: the button's own name).
    static engine::ui::Button* button(engine::GameObject* parent, const std::string& name,
                                      const std::string& caption, glm::vec2 anchor, glm::vec2 size,
                                      glm::vec2 offset = {0, 0}, engine::ui::Color colour = buttonColor,
                                      const std::string& labelName = "");
};

} // namespace game
