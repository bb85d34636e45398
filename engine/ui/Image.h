#pragma once
#include <memory>

#include "engine/render/UiPainter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

/// How an image is drawn.
enum class ImageType {
    Simple, ///< the whole sprite stretched over the rectangle
    Filled, ///< only the part given by the fill amount and method
};

/// Direction in which a filled image grows; the origin is 0 left / 1 right (horizontal), 0 bottom /
/// 1 top (vertical), or 0 bottom, 1 right, 2 top, 3 left (radial, sweeping clockwise).
using FillMethod = engine::FillMethod;

/// A sprite (or a plain quad) in the element's rectangle, tinted by the colour.
class Image : public Graphic {
public:
    /// The sprite, or none for a plain coloured quad.
    const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
    /// Sets the sprite.
    void setSprite(std::shared_ptr<const Sprite> s) { sprite_ = std::move(s); }
    /// How it is drawn.
    ImageType type() const { return type_; }
    /// Sets how it is drawn.
    void setType(ImageType t) { type_ = t; }
    /// Fill direction of a filled image.
    FillMethod fillMethod() const { return fillMethod_; }
    /// Sets the fill direction.
    void setFillMethod(FillMethod m) { fillMethod_ = m; }
    /// Start of the fill (see `FillMethod`).
    int fillOrigin() const { return fillOrigin_; }
    /// Sets the start of the fill.
    void setFillOrigin(int o) { fillOrigin_ = o; }
    /// Part shown, 0..1.
    float fillAmount() const { return fillAmount_; }
    /// Sets the part shown (clamped to 0..1).
    void setFillAmount(float f);
    /// Whether the sprite keeps its proportions inside the rectangle.
    bool preserveAspect() const { return preserveAspect_; }
    /// Sets whether the sprite keeps its proportions.
    void setPreserveAspect(bool on) { preserveAspect_ = on; }

    void draw(UiPainter& painter, const PaintContext& context, glm::vec2 offset,
              const std::optional<Color>& colour) const override;

private:
    std::shared_ptr<const Sprite> sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    float fillAmount_ = 1.f;
    bool preserveAspect_ = false;
};

} // namespace engine::ui
