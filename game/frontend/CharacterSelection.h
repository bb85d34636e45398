#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
class Text;
} // namespace ui
} // namespace engine

namespace game {

/// A selection screen that shows one of several display models at a time with its figures: next and
/// previous flip through them (wrapping round), select hands the index on show to the menu.
///
/// The model copies are made once, on the first enabling, under `parentObj`, and only shown or hidden
/// afterwards; the item on show stays the same across screen switches.
class CharacterSelection : public engine::Behaviour {
public:
    /// Whether the model copies have been made.
    bool characterInitilized = false;
    /// Number of items to cycle through (the registry's count, set on every enabling).
    std::int32_t totalNoOfCharacter = 3;
    /// The item on show.
    std::int32_t currentCharacter = 0;
    /// The select control.
    engine::Ref<engine::GameObject> selectButton;
    /// Parent of the model copies (the turning stand).
    engine::Ref<engine::GameObject> parentObj;
    /// The camera that films the stand; on only while the screen shows.
    engine::Ref<engine::GameObject> displayCamera;
    /// Label with the name of the item on show (the template's name).
    engine::Ref<engine::ui::Text> nameText;

    /// The next button: the next item, after the last the first.
    void OnNextClick();
    /// The previous button: the previous item, before the first the last.
    void OnPreviousClick();
    /// The select button: hands the item on show to the menu.
    virtual void OnSelect() = 0;
    /// The model copies, in template order (for tests and the store).
    const std::vector<engine::Ref<engine::GameObject>>& copies() const { return characters; }

protected:
    /// Shared enabling step: makes the copies once, then shows the item on show.
    void onEnable() override;
    /// Hides every copy, so none shows behind another screen.
    void onDisable() override;
    /// Makes one hidden copy of each template under `parentObj`, at its origin, unrotated.
    virtual void CacheCharacter(const std::vector<engine::Prefab>& templates);
    /// Shows only the copy on show, then fills the record, the select control and the bars.
    virtual void TurnOnCharacterAccordingly();
    /// Fetches the record of the item on show and shows the select control.
    virtual void SetUIAccording() = 0;
    /// Sets the four bars from the record.
    virtual void FillDescriptionAccording() = 0;
    /// Hides every copy.
    virtual void ResetALLCharacters();
    /// The model templates of this kind.
    virtual std::vector<engine::Prefab> LoadALLCharacters() = 0;

    /// The templates registered under a resources folder, in registration order; an error line naming
    /// `kind` when there are none.
    static std::vector<engine::Prefab> templatesIn(std::string_view folder, std::string_view kind);
    /// Sets a bar's fill (0 to 1), if there is a bar.
    static void fillBar(const engine::Ref<engine::ui::Image>& bar, float amount);

    /// One copy of each template; index i shows item i.
    std::vector<engine::Ref<engine::GameObject>> characters;
    /// The templates' names, in template order.
    std::vector<std::string> characterNames;

private:
    void playButtonSound();
};

} // namespace game
