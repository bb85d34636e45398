/*
 * Moves its object between tabled eye and target points, first mapped to world points if a
 * placement is set. Both the message handler registered in awake and the opening view in start go
 * through show.
 */
#include "content/common/ViewTableCamera.h"

#include <cstdlib>

#include "content/city/City.h"
#include "engine/core/Transform.h"

namespace content {

ViewTableCamera::Placement ViewTableCamera::cityFractions() {
    return [](glm::vec3 f) -> std::optional<glm::vec3> {
        const city::City* c = city::City::find();
        if (!c) return std::nullopt;
        const city::CityLayout& l = c->layout();
        // The fraction (0.5, 10, 0.5) lands in the middle of the land at y = 10.
        return glm::vec3(l.min.x + (l.max.x - l.min.x) * f.x, f.y, l.min.z + (l.max.z - l.min.z) * f.z);
    };
}

void ViewTableCamera::awake() {
    answerInt("ShowView", [this](int i) { show(i); });
}

void ViewTableCamera::start() {
    show(0);
}

void ViewTableCamera::show(int index) {
    if (views.empty()) return;
    // The sign is dropped before wrapping: with 4 views, 5 and -5 both give view 1.
    const CameraView& v = views[static_cast<std::size_t>(std::abs(index)) % views.size()];
    const auto eye = placement ? placement(v.eye) : std::optional<glm::vec3>(v.eye);
    const auto target = placement ? placement(v.target) : std::optional<glm::vec3>(v.target);
    // Unless both points can be placed, the camera keeps its pose.
    if (!eye || !target) return;
    transform()->setPosition(*eye);
    transform()->lookAt(*target);
}

} // namespace content
