#pragma once
#include <memory>

#include "engine/platform/ImageDecoder.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

/// A whole picture (a downloaded banner, a video frame) or what a camera draws into a render texture (a
/// 3D model inside a panel) in the element's rectangle.
class RawImage : public Graphic {
public:
    /// The picture, or none for a plain coloured quad.
    const std::shared_ptr<const Picture>& texture() const { return texture_; }
    /// Sets the picture.
    void setTexture(std::shared_ptr<const Picture> t) { texture_ = std::move(t); }
    /// The render texture shown instead of the picture (what a camera draws into), or none.
    const std::shared_ptr<const RenderTexture>& renderTexture() const { return renderTexture_; }
    /// Shows a camera's render texture; none shows the picture again.
    void setRenderTexture(std::shared_ptr<const RenderTexture> t) { renderTexture_ = std::move(t); }
    /// Part of the picture drawn, as fractions, y up.
    const Rect& uvRect() const { return uvRect_; }
    /// Sets the part drawn.
    void setUvRect(const Rect& r) { uvRect_ = r; }

    void draw(UiPainter& painter, const PaintContext& context, glm::vec2 offset,
              const std::optional<Color>& colour) const override;

private:
    std::shared_ptr<const Picture> texture_;
    std::shared_ptr<const RenderTexture> renderTexture_;
    Rect uvRect_{0, 0, 1, 1};
};

} // namespace engine::ui
