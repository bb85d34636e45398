#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace game {

/// Shows how many of the scene's city missions the player has completed ("MISSIONS 2 / 8"), read afresh
/// each time it is shown.
class MissionsDoneLabel : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> label; ///< where the count is written

    /// The text for the scene's missions and the saved progress.
    static std::string text();

protected:
    void onEnable() override;
};

} // namespace game
