#pragma once
#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui_framework/ZunPanel.h"

namespace game {

/// A user-communication panel with its parts and two places; it has no behaviour.
class ZunUserCommPanel : public ZunPanel {
public:
    engine::Ref<engine::ui::Text> heading;         ///< the heading label
    engine::Ref<engine::ui::Text> content;         ///< the content label
    engine::Ref<engine::ui::RectTransform> myRect; ///< the panel's rectangle
    glm::vec2 outSidePosition{0.f};                ///< place while hidden
    glm::vec2 insidePosition{0.f};                 ///< place while shown

    /// Would compute the two places; does nothing.
    void setupOutSideInsidePositions();
};

} // namespace game
