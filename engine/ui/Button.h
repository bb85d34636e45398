#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace engine::ui {

/// Listeners of a button's click, called in the order added.
class ClickListeners {
public:
    /// Adds a listener; answers an id for `removeListener`.
    int addListener(std::function<void()> fn);
    /// Removes one listener.
    void removeListener(int id);
    /// Removes every listener.
    void removeAllListeners();
    /// Number of listeners.
    std::size_t listenerCount() const { return items_.size(); }
    /// Calls every listener (a listener added or removed meanwhile takes effect next time).
    void invoke();

private:
    struct Item {
        int id;
        std::function<void()> fn;
    };
    std::vector<Item> items_;
    int nextId_ = 0;
};

/// A pressable control: click listeners, an interactable switch, state colours on its target graphic.
class Button : public Behaviour, public PointerHandler {
public:
    /// Whether the button accepts presses (its own switch).
    bool interactable() const { return interactable_; }
    /// Turns presses on or off.
    void setInteractable(bool on);
    /// Own switch and every canvas group above allow presses.
    bool isInteractable() const;
    /// The click listeners.
    ClickListeners& onClick() { return onClick_; }
    /// What a player's click does: when interactable and active, runs the listeners, then `afterClick`.
    void press();

    /// The graphic tinted by the button's state (null: none).
    Graphic* targetGraphic() const;
    /// Sets the tinted graphic.
    void setTargetGraphic(Graphic* g);
    /// Tint while idle.
    Color normalColor{1, 1, 1, 1};
    /// Tint while held down.
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    /// Tint while not interactable.
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    void onPointerDown(PointerEventData&) override;
    void onPointerUp(PointerEventData&) override;
    void onPointerClick(PointerEventData&) override;

protected:
    /// Runs after the click listeners of a press; derived buttons add behaviour here.
    virtual void afterClick() {}
    void awake() override;
    void onDisable() override;

private:
    void applyTint();
    bool interactable_ = true;
    bool held_ = false;
    ClickListeners onClick_;
    Ref<Graphic> target_;
};

/// First active, interactable button whose object name, or slash-separated path from a root object
/// ("MessagingCanvas/OnScreenMessageCenter/ok"), matches; null if none.
Button* findButton(std::string_view nameOrPath);

} // namespace engine::ui
