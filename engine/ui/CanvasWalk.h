#pragma once
#include <functional>
#include <optional>

#include "engine/ui/Rect.h"

namespace engine::ui {

class Canvas;
class Graphic;

/// One graphic met while walking a canvas in drawing order.
struct CanvasWalkItem {
    Graphic* graphic = nullptr; ///< the graphic
    float alpha = 1;            ///< combined canvas-group opacity above it
    std::optional<Rect> clip;   ///< the masks' rectangle it is clipped to, if any
};

/// Walks the active, enabled graphics below a canvas in drawing order (hierarchy order), reporting
/// where rectangle masks begin and end. Any callback may be empty.
void walkCanvas(Canvas& canvas, const std::function<void(const CanvasWalkItem&)>& onGraphic,
                const std::function<void(const Rect&)>& onPushClip = {},
                const std::function<void()>& onPopClip = {});

} // namespace engine::ui
