#pragma once
#include <functional>
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Rect.h"

namespace game {

/// Where a message panel waits while hidden or rests while shown.
enum class PlacementLocation {
    Top,
    TopLeft,
    TopRight,
    MiddleLeft,
    MiddleRight,
    Middle,
    Bottom,
    BottomLeft,
    BottomRight,
    none
};

/// Attention animation played once a panel has arrived.
enum class ShowAnimationType { shake, scale, position, none };

/// Display state of a message panel.
enum class ZUNMessageState { animatingIn, animatingOut, showing, idle };

/// Moves a message panel between a hidden place just outside a screen edge (or where it was placed)
/// and a shown place just inside an edge, the centre or its own place, scaling and fading it on the way,
/// and plays an attention animation once it has arrived. Transitions run on unscaled time, so they
/// finish while the game is paused; attention animations run on game time.
///
/// A new transition stops the tweens of one still running, so a hide that was overtaken by a show can
/// never deactivate the panel afterwards. Attention animations are left running.
///
/// A panel that is up follows a resized screen at once: it moves to its places for the new size (a
/// transition on its way carries on towards the new place). A panel placed `none` keeps its place in the
/// layout it was set up in (its anchors), not the pixels it had.
class ZUNUIAnimator : public engine::Behaviour {
public:
    /// Where the panel waits while hidden.
    PlacementLocation initialPlacement = PlacementLocation::none;
    /// Where the panel rests while shown.
    PlacementLocation finalPlacement = PlacementLocation::none;
    /// Attention animation of the current show.
    ShowAnimationType currentShowAnim = ShowAnimationType::none;
    /// Display state.
    ZUNMessageState messageState = ZUNMessageState::idle;
    /// Vertical shift of the shown place, as a fraction of the canvas height (pixels after set-up).
    float yOffset = 0;
    /// Horizontal shift of the shown place, as a fraction of the canvas width (pixels after set-up).
    float xOffset = 0;
    /// Uniform scale while hidden.
    float initialScale = 1;
    /// Uniform scale while shown.
    float endScale = 1;
    /// Seconds a show or hide takes.
    float transitionDuration = 1;
    /// Group opacity while hidden.
    float startAlpha = 1;
    /// Group opacity while shown.
    float endAlpha = 1;
    /// The panel's own rectangle (width and height in pixels after set-up).
    engine::ui::Rect imageRect;
    /// The canvas on the root object above the panel.
    engine::Ref<engine::ui::Canvas> myCanvas;
    /// The panel's own group opacity, faded by the transitions.
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;

    /// Computes the hidden and shown places and resets the panel.
    virtual void Init();
    /// Hidden and inactive at once, without animation.
    virtual void resetPanel();
    /// Starts the hide transition; `outFinishCallback` runs when it completes.
    virtual void hidePanel(std::function<void()> outFinishCallback = nullptr);
    /// Starts the show transition; `endAnimType` plays once it completes, after `inFinishCallback`.
    virtual void showPanel(ShowAnimationType endAnimType = ShowAnimationType::none,
                           std::function<void()> inFinishCallback = nullptr);
    /// Runs when the position tween of a show completes.
    virtual void tweenInFinishCallBack();
    /// Runs when the position tween of a hide completes.
    virtual void tweenOutFinishCallBack();

    /// Computes the hidden place from `initialPlacement`; sets the hidden scale and opacity.
    void setInitialPositions();
    /// Computes the shown place from `finalPlacement` and the offsets.
    void setFinalPositions();
    /// Starts the attention animation of `currentShowAnim`.
    void runAppropriateTweenInFinishAnimation();

    /// Hidden place (centre, canvas pixels).
    glm::vec2 hiddenPosition() const { return initialPosition; }
    /// Shown place (centre, canvas pixels).
    glm::vec2 shownPosition() const { return finalPosition; }
    /// Whether the first-frame set-up has run.
    bool isSetUp() const { return setUp_; }

protected:
    /// First-frame set-up: caches the canvas, the rectangle and the group opacity. Subclasses extend it
    /// and call `Init`.
    virtual void firstFrameSetUp();
    /// Runs the set-up once: on the first frame, or on first use when a request reaches the panel before
    /// its first frame (an inactive panel has none), so the set-up's reset never hides a message that is
    /// already showing.
    void ensureSetUp();
    void start() final { ensureSetUp(); }
    /// Follows a resized screen while the panel is up.
    void lateUpdate() override;

private:
    // the two places for the canvas's current size; Init's values are kept so a resized screen can be
    // followed at the next transition
    glm::vec2 hiddenFor(glm::vec2 canvas) const;
    glm::vec2 shownFor(glm::vec2 canvas) const;
    // answers whether the places changed
    bool followCanvasSize();
    void startTransition(glm::vec2 position, float scale, float alpha, bool in);
    void startMove(glm::vec2 position, bool in);
    void killTransition();
    glm::vec2 canvasSize() const;

    glm::vec2 initialPosition{0.f};
    glm::vec2 finalPosition{0.f};
    std::function<void()> tweenInCallBack;
    std::function<void()> tweenOutCallBack;
    engine::tween::TweenHandle moveTween_, scaleTween_, fadeTween_;
    bool setUp_ = false;
    glm::vec2 placedAt_{0.f};        // position at set-up, for the current canvas size
    glm::vec2 placedAnchored_{0.f};  // anchored position at set-up (where the layout puts the panel)
    bool moveIn_ = false;            // the running move tween is a show
    glm::vec2 offsetFractions_{0.f}; // offsets as fractions of the canvas
    glm::vec2 rectUnits_{0.f};       // panel size in canvas units
    glm::vec2 laidOutFor_{0.f};      // canvas size the places were computed for
    float laidOutScale_ = 1.f;       // canvas scale factor they were computed for
};

} // namespace game
