#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Text;
}

namespace game {

class ArrowScript;

/// The objective arrow's partner on the screen: while the target the arrow points at is behind the view or
/// off its sides, a plate at the left or right edge on the target's side ("◀ 120 m" at the left edge when
/// it is behind on the left) says which way to turn and how far it is; while the target is ahead within the
/// view's width (the arrow in the street shows the way), or there is none, it hides. It keeps off the HUD's
/// top row, the key hints and the corner map. It sits on the arrow's object and builds its own canvas,
/// drawn under the game's panels.
class TargetEdgePointer : public engine::Behaviour {
public:
    /// Screen edge the plate keeps off, in reference units (1280 x 720 layout).
    float margin = 24.f;
    /// How far inside the screen's sides a target still counts as in view, as a fraction of the width.
    float inViewInset = 0.04f;

    /// Whether the plate shows now.
    bool showing() const;
    /// The plate's text ("◀ 120 m"), empty while hidden.
    std::string text() const;
    /// The plate's centre in screen pixels (origin bottom-left).
    glm::vec2 screenPosition() const;

protected:
    void awake() override;
    void lateUpdate() override;
    void onDestroy() override;

private:
    void hide();
    engine::Ref<ArrowScript> arrow_;
    engine::Ref<engine::GameObject> canvas_;
    engine::Ref<engine::GameObject> plate_;
    engine::Ref<engine::ui::Text> label_;
};

} // namespace game
