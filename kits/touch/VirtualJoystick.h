#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

namespace kits::touch {

/// An on-screen stick: a round pad whose knob follows the finger (or mouse) and writes two named axes,
/// -1..1, into `TouchControls`. Letting go centres the knob and resets the axes.
class VirtualJoystick : public engine::Behaviour, public engine::ui::PointerHandler {
public:
    /// Axis written by sideways movement.
    std::string horizontalAxis = "Horizontal";
    /// Axis written by up and down movement.
    std::string verticalAxis = "Vertical";
    /// Travel of the knob from the centre at full deflection, in canvas units.
    float range = 70.f;
    /// The knob element moved with the finger (none: nothing moves).
    engine::Ref<engine::Transform> knob;

    /// The deflection written last, -1..1 on each axis.
    glm::vec2 value() const { return value_; }
    /// Moves the stick as a finger at screen point `p` would (press or drag).
    void moveTo(glm::vec2 screenPoint);
    /// Lets go: centres the knob and resets both axes.
    void release();

    bool handlesDrag() const override { return true; }
    void onPointerDown(engine::ui::PointerEventData& e) override;
    void onDrag(engine::ui::PointerEventData& e) override;
    void onPointerUp(engine::ui::PointerEventData& e) override;
    void onEndDrag(engine::ui::PointerEventData& e) override;

protected:
    void onDisable() override;

private:
    glm::vec2 value_{0.f};
};

} // namespace kits::touch
