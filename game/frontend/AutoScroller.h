#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ScrollRect.h"

namespace game {

/// Lets a scroll list drift slowly towards its far end on its own; every change of the list's
/// position, whoever causes it, restarts the drift from there.
class AutoScroller : public engine::Behaviour {
public:
    /// The scroll list.
    engine::Ref<engine::ui::ScrollRect> scrollRect;

    /// (Re)starts the drift: upwards from below the middle, downwards from the middle or above, not at all
    /// from exactly the middle.
    void startAutoScroll();
    /// Whether a drift runs.
    bool isDrifting() const { return tween.isActive(); }

protected:
    void start() override;

private:
    engine::tween::TweenHandle tween;
    engine::Subscription changed_;
};

} // namespace game
