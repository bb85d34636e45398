#pragma once
#include <functional>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace content {

/// One entry of a camera's view table: where the camera stands and the point it looks at.
struct CameraView {
    glm::vec3 eye;    ///< where the camera stands, in the table's coordinates
    glm::vec3 target; ///< the point it looks at, in the table's coordinates
};

/// Places its camera on the views of a table, one at a time: the tool scenes that take the level and arena
/// pictures step through their tables with the by-name message "ShowView" (an index, wrapping round).
class ViewTableCamera : public engine::Behaviour {
public:
    /// Turns a table point into a world point; none when the scene cannot place it yet.
    using Placement = std::function<std::optional<glm::vec3>(glm::vec3)>;

    /// The views, in the order the pictures are numbered.
    std::vector<CameraView> views;
    /// How table points become world points; empty: they are world points already.
    Placement placement;

    /// A placement that reads x and z as fractions of the generated city's land and y as metres, so the
    /// views follow the layout; none while there is no city.
    static Placement cityFractions();

    /// Moves the camera onto view `index` (any integer: it wraps round the table).
    void show(int index);

protected:
    /// Answers "ShowView".
    void awake() override;
    /// Starts on view 0.
    void start() override;
};

} // namespace content
