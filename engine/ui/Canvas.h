#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

class RectTransform;

/// How a canvas picks its scale factor.
enum class CanvasScaleMode {
    ConstantPixelSize,   ///< the scale factor is set by hand (1 by default)
    ScaleWithScreenSize, ///< the reference resolution is stretched to the screen, weighed by
                         ///< `matchWidthOrHeight`
};

/// The root of a screen-space interface. Elements below it are laid out in reference units; the canvas
/// scales them by its scale factor into screen pixels, origin bottom-left, y up.
///
/// A canvas on a root object owns that object's transform (placed at the origin, scaled by the scale
/// factor) and its rectangle (the screen size in reference units). A canvas below another one only
/// changes the drawing order of its subtree.
class Canvas : public Behaviour {
public:
    /// Size of the screen in pixels that every root canvas covers (headless: 1280 x 720 unless set).
    static glm::vec2 screenSize();
    /// Sets the screen size (the renderer does it every frame; tests may too) and lays out every canvas.
    static void setScreenSize(glm::vec2 pixels);

    /// How the scale factor is chosen.
    CanvasScaleMode scaleMode() const { return scaleMode_; }
    /// Sets how the scale factor is chosen.
    void setScaleMode(CanvasScaleMode m);
    /// Resolution the layout is authored for (ScaleWithScreenSize).
    glm::vec2 referenceResolution() const { return referenceResolution_; }
    /// Sets the reference resolution.
    void setReferenceResolution(glm::vec2 r);
    /// 0 matches the width, 1 the height, values between blend (ScaleWithScreenSize).
    float matchWidthOrHeight() const { return match_; }
    /// Sets the width/height match.
    void setMatchWidthOrHeight(float m);
    /// Pixels per reference unit.
    float scaleFactor() const;
    /// Sets the scale factor used in ConstantPixelSize mode.
    void setScaleFactor(float s);
    /// The area the canvas covers, in screen pixels.
    Rect pixelRect() const;
    /// Drawing order among canvases: higher values are drawn later, on top.
    int sortingOrder() const { return sortingOrder_; }
    /// Sets the drawing order.
    void setSortingOrder(int order) { sortingOrder_ = order; }
    /// Whether the canvas sits on a root object (and so owns its transform).
    bool isRootCanvas() const;
    /// The canvas's rectangle transform.
    RectTransform* rectTransform() const;

    /// Places the root transform and lays out the whole tree again if the size or scale changed.
    void refresh(bool force = false);
    /// Every enabled canvas, in the order they were enabled (without walking the scenes).
    static std::vector<Canvas*> enabledCanvases();

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    CanvasScaleMode scaleMode_ = CanvasScaleMode::ConstantPixelSize;
    glm::vec2 referenceResolution_{800.f, 600.f};
    float match_ = 0.f;
    float manualScale_ = 1.f;
    int sortingOrder_ = 0;
    glm::vec2 appliedSize_{-1.f, -1.f};
    float appliedScale_ = -1.f;
};

} // namespace engine::ui
