#pragma once
#include <map>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "game/frontend/HealthReadout.h"

namespace engine::ui {
class Text;
}

namespace game {

/// The HUD line beside the health bar: which form the player is in, its health, and for the bikes the
/// speed, the distance ridden since the change of form and (flying) the height: "BIKE  80 / 120 · 54 km/h
/// · 112 m". A second label counts the practice targets destroyed.
class PlayerStatusLabel : public engine::Behaviour {
public:
    /// The label written.
    engine::Ref<engine::ui::Text> label;
    /// The practice-target count ("TARGETS 2"; optional).
    engine::Ref<engine::ui::Text> targetsLabel;

    /// The line for the form shown now.
    std::string statusLine();

protected:
    void update() override;

private:
    engine::Ref<engine::GameObject> form_;
    std::map<const engine::GameObject*, HealthReadout> readouts_; // per form: the forms of one scene
    glm::vec3 start_{0.f};
};

} // namespace game
