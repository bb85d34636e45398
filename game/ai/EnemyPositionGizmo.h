#pragma once
#include <array>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace game {

/// A developer marker on a spawn point or waypoint: a sphere of radius 1 at its object, coloured by its
/// parent's name read as a whole number n from 1 to 8 (one colour per group of points). It is drawn only
/// while developer drawing is on (the app's `--debug-draw`); otherwise it adds nothing to the scene.
class EnemyPositionGizmo : public engine::Behaviour {
public:
    /// Colours for the groups 1 to 8: red, blue, black, gray, green, white, cyan, magenta.
    std::array<glm::vec4, 8> colorArray{
        glm::vec4{1, 0, 0, 1}, glm::vec4{0, 0, 1, 1}, glm::vec4{0, 0, 0, 1}, glm::vec4{0.5f, 0.5f, 0.5f, 1},
        glm::vec4{0, 1, 0, 1}, glm::vec4{1, 1, 1, 1}, glm::vec4{0, 1, 1, 1}, glm::vec4{1, 0, 1, 1}};

    /// The colour for a parent named `name`: none unless the name is a whole number from 1 to 8.
    std::optional<glm::vec4> colourFor(const std::string& name) const;
    /// Whether developer markers are drawn.
    static bool drawing();
    /// Turns the drawing of developer markers on or off (for markers made from now on).
    static void setDrawing(bool on);

protected:
    void start() override;
};

} // namespace game
