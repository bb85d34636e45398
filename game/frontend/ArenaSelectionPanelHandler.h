#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
class Text;
} // namespace ui
} // namespace engine

namespace game {

/// The arena panel: every level of the level catalogue as a thumbnail under its lock, the chosen one
/// large, and play for an unlocked level or buying a locked one with coins.
class ArenaSelectionPanelHandler : public engine::Behaviour {
public:
    /// Thumbnails, one per level in catalogue order.
    std::vector<engine::Ref<engine::ui::Image>> allLevelImages;
    /// Lock overlays, in the same order.
    std::vector<engine::Ref<engine::GameObject>> allLockedImages;
    /// The large preview.
    engine::Ref<engine::ui::Image> bigThumbImage;
    /// The play button.
    engine::Ref<engine::GameObject> playButton;
    /// The buy button.
    engine::Ref<engine::GameObject> buyButton;
    /// The chosen level's cost in coins (the buy step reads its price here).
    engine::Ref<engine::ui::Text> priceText;

    /// Opening step: level 0's picture in the preview, the stats panel away, the back button up, locks
    /// and buttons set.
    void panelEnabled();
    /// A thumbnail was pressed.
    void arenaBtnClicked(int index);
    /// Shows play or buy for the chosen level; answers whether it is unlocked.
    bool showAppropriateButton();
    /// Sets every lock overlay.
    void setAppropriateLocks();
    /// Loads the arena scene.
    void playButtonPressed();
    /// Buys the chosen level when the coins cover it, else opens the shop.
    void buyButtonPressed();

    /// The key of the chosen level ("0-3").
    std::string chosenKey() const;
    /// The index of the chosen level.
    int chosenLevel() const { return currentlySelectedLevelIndex; }

protected:
    void onEnable() override;

private:
    void preview(int index);
    int currentlySelectedLevelIndex = 0;
    int currentlySelectedSectionIndex = 0;
};

} // namespace game
