#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
} // namespace engine

namespace game {

class StatsPanel;

/// What the car garage and the robot hangar share: one item of the catalogue on show at a time, its lock,
/// its price or ownership label, and exactly one of the buy and select buttons.
class GaragePanelHandler : public engine::Behaviour {
public:
    /// Lock overlay, shown while the item on show is not bought.
    engine::Ref<engine::GameObject> lockedImage;
    /// The select button.
    engine::Ref<engine::GameObject> selectButton;
    /// The buy button.
    engine::Ref<engine::GameObject> buyButton;
    /// "SELECTED", "OWNED", or the price followed by "\n BUY".
    engine::Ref<engine::ui::Text> carPrice;
    /// Extra reward buttons, all shown when the panel opens.
    std::vector<engine::Ref<engine::GameObject>> allVideoAdButton;

    /// Refreshes the buttons, the lock and the label for the item on show (nothing without one).
    void setApproproateButton();
    /// The index of the item on show.
    int currentIndex() const { return currentBikeIndex; }

    /// Opening step, called by the menu.
    virtual void panelEnabled() = 0;
    /// Steps through the catalogue by `incrementalNumber` (0 refreshes), staying inside it.
    virtual void navigationButotnClicked(int incrementalNumber) = 0;
    /// Buys the item on show when the coins cover it, else asks "NOT ENOUGH MONEY".
    virtual void buyButtonPressed() = 0;
    /// Selects the item on show for play.
    virtual void selectButtonPressed() = 0;
    /// The bottom bar's next.
    virtual void nextButtonPressed() = 0;
    /// Does nothing.
    void equipButtonPressed() {}

protected:
    /// Whether an item is on show.
    virtual bool hasItem() const = 0;
    /// Whether the item on show is bought.
    virtual bool itemBought() const = 0;
    /// The price of the item on show.
    virtual std::int32_t itemPrice() const = 0;
    /// The menu's selected key this panel compares with.
    virtual std::string selectedKey() const = 0;

    /// `currentBikeIndex` + `step`, kept inside 0 .. count - 1.
    int stepped(int step, std::size_t count) const;
    /// Buys the item on show when the coins cover `price`: `record` marks it bought, the coins go down,
    /// the panel refreshes and the success message with `content` and the siren follow; else the shortage
    /// question with `shortage`, and nothing changes.
    void buyItem(std::int32_t price, const std::function<void()>& record, const std::string& content,
                 const std::string& shortage);
    /// The opening step both panels share: the top bar's back button, the bottom bar and `hint` away.
    static void hideMenuBars(const engine::Ref<engine::GameObject>& hint);
    /// The shared stats panel, shown; none without the persistent interface.
    static StatsPanel* shownStats();

    /// The index of the item on show.
    std::int32_t currentBikeIndex = 0;
};

} // namespace game
