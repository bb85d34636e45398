#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "engine/ui/Color.h"
#include "engine/ui/Rect.h"

namespace engine {
class UiPainter;
}

namespace engine::ui {

class RectTransform;
class Canvas;

/// Everything a graphic needs to know while it is painted.
struct PaintContext {
    float alpha = 1;          ///< product of the canvas-group opacities above the graphic
    Canvas* canvas = nullptr; ///< the root canvas being painted
};

/// Base of the visible elements (texts, images): colour, raycast target, painting.
class Graphic : public Behaviour {
public:
    /// Base colour.
    const Color& color() const { return color_; }
    /// Sets the base colour.
    void setColor(const Color& c) { color_ = c; }
    /// Colour multiplier set by a button's state (pressed, disabled).
    const Color& tint() const { return tint_; }
    /// Sets the state tint.
    void setTint(const Color& c) { tint_ = c; }
    /// Whether the pointer can hit this graphic.
    bool raycastTarget() const { return raycastTarget_; }
    /// Sets whether the pointer can hit this graphic.
    void setRaycastTarget(bool on) { raycastTarget_ = on; }
    /// The element's rectangle transform (added if missing).
    RectTransform* rectTransform() const;
    /// Whether a screen point (canvas pixels) hits the graphic's rectangle.
    virtual bool hitTest(glm::vec2 point) const;
    /// Draws the graphic in canvas pixels: its shadow and outline effects first, then itself.
    void paint(UiPainter& painter, const PaintContext& context) const;
    /// Draws the graphic's shape shifted by `offset` pixels, in `colour` when given (effects use it).
    virtual void draw(UiPainter& painter, const PaintContext& context, glm::vec2 offset,
                      const std::optional<Color>& colour) const;
    /// Colour with tint and the group opacity applied.
    Color paintColor(float groupAlpha) const;

protected:
    void awake() override;

private:
    Color color_{1, 1, 1, 1};
    Color tint_{1, 1, 1, 1};
    bool raycastTarget_ = true;
};

} // namespace engine::ui
