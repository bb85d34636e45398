#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Color.h"
#include "game/data/LevelModelFly.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
} // namespace ui
} // namespace engine

namespace game {

/// One level's button on the level screen: title, description, picture and lock; a locked level's button
/// cannot be pressed.
class LevelButtonHandler : public engine::Behaviour {
public:
    /// Folder of the level pictures in the resources; the record's `imageLink` is appended as it is.
    static constexpr std::string_view kImageFolder = "UI/LevelImages/";

    engine::Ref<engine::ui::Text> levelName;     ///< the title label
    engine::Ref<engine::ui::Text> description;   ///< the description label
    engine::Ref<engine::ui::Image> levelIcon;    ///< the picture
    engine::Ref<engine::GameObject> lockedImage; ///< the lock overlay
    engine::Ref<engine::ui::Button> button;      ///< the clickable button
    /// The level this button stands for.
    std::int32_t levelNo = 0;
    /// Whether the level is locked (a copy of the record's flag).
    bool locked = true;
    /// Icon tint of a locked level.
    engine::ui::Color colorLocked{0.35f, 0.35f, 0.40f, 1.f};
    /// Icon tint of an unlocked level.
    engine::ui::Color normalLocked{1.f, 1.f, 1.f, 1.f};

    /// Fills the button from level `no`'s record.
    void InitailizeButton(int no, const LevelModelFly& model);
    /// Applies the lock: pressable, overlay and tint.
    void UpdateUI();
    /// Shows the lock overlay when `val` is true, else hides it.
    void SetLockedUnlock(bool val);
    /// The click: hands the level to the menu.
    void OnButtonClick();
    /// The record shown.
    const LevelModelFly& shownLevel() const { return levelModel; }

protected:
    void start() override;

private:
    LevelModelFly levelModel;
};

} // namespace game
