/*
 * Slides a panel between two places held in canvas pixels, running a move, a scale and an optional
 * fade side by side. Set-up caches the canvas and rectangle, and Init turns the offsets and size
 * into pixels and works out both places. A show or hide first makes sure of the set-up, then
 * catches up with the canvas size, then starts the tweens. Only the move tween reports completion,
 * and that is what takes messageState on to showing or idle.
 */
#include "game/ui_framework/ZUNUIAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace game {

using engine::tween::ShakeSettings;

// The flag goes up before the set-up runs, so a show or hide requested from inside the set-up does
// not start it again.
void ZUNUIAnimator::ensureSetUp() {
    if (setUp_) return;
    setUp_ = true;
    firstFrameSetUp();
}

void ZUNUIAnimator::firstFrameSetUp() {
    engine::Transform* parent = transform()->parent();
    engine::Transform* root = parent ? parent->root() : transform()->root();
    // With no canvas on the root, myCanvas stays empty; sizes then come from the screen and the
    // scale factor counts as 1.
    myCanvas = root->gameObject()->getComponent<engine::ui::Canvas>();
    imageRect = engine::ui::rectTransformOf(gameObject())->rect();
    canvasGroup = gameObject()->getComponent<engine::ui::CanvasGroup>();
}

glm::vec2 ZUNUIAnimator::canvasSize() const {
    if (auto* c = myCanvas.get()) return c->pixelRect().size();
    return engine::ui::Canvas::screenSize();
}

// Expects offsets as fractions and overwrites them with pixels: a yOffset of 0.1 on a canvas 1080
// high becomes 108. A second call would multiply those pixels again, so later size changes go
// through followCanvasSize, which starts from the fractions saved here.
void ZUNUIAnimator::Init() {
    glm::vec2 here(transform()->position());
    // Both places start as the panel's own position, because a placement of none reads them back
    // as its answer.
    initialPosition = finalPosition = placedAt_ = here;
    placedAnchored_ = engine::ui::rectTransformOf(gameObject())->anchoredPosition();
    rectUnits_ = imageRect.size();
    offsetFractions_ = {xOffset, yOffset};
    float scaleFactor = myCanvas ? myCanvas->scaleFactor() : 1.f;
    imageRect.width *= scaleFactor;
    imageRect.height *= scaleFactor;
    glm::vec2 size = canvasSize();
    laidOutFor_ = size;
    laidOutScale_ = scaleFactor;
    yOffset *= size.y;
    xOffset *= size.x;
    setInitialPositions();
    setFinalPositions();
    resetPanel();
}

// Gives the panel's centre, with y growing upwards. For Top with H = 1080 and h = 200 the centre
// is at 1180, so the lower edge lies at 1080, just past the screen. Middle is on the screen, so
// there only scale, opacity and deactivation can hide the panel.
glm::vec2 ZUNUIAnimator::hiddenFor(glm::vec2 s) const {
    const float W = s.x, H = s.y, w = imageRect.width, h = imageRect.height;
    switch (initialPlacement) {
    case PlacementLocation::Top:
        return {W / 2, H + h / 2};
    case PlacementLocation::TopLeft:
        return {w / 2, H + h / 2};
    case PlacementLocation::TopRight:
        return {W - w / 2, H + h / 2};
    case PlacementLocation::MiddleLeft:
        return {-w / 2, H / 2};
    case PlacementLocation::MiddleRight:
        return {W + w / 2, H / 2};
    case PlacementLocation::Middle:
        return {W / 2, H / 2};
    case PlacementLocation::Bottom:
        return {W / 2, -h / 2};
    case PlacementLocation::BottomLeft:
        return {w / 2, -h / 2};
    case PlacementLocation::BottomRight:
        return {W - w / 2, -h / 2};
    case PlacementLocation::none:
        break;
    }
    return initialPosition;
}

// The offsets are added for none too, on top of finalPosition. That field must hold the unshifted
// place before the call, or the shift adds up: 300 with an offset of 50 gives 350, then 400.
glm::vec2 ZUNUIAnimator::shownFor(glm::vec2 s) const {
    const float W = s.x, H = s.y, w = imageRect.width, h = imageRect.height;
    glm::vec2 p = finalPosition;
    switch (finalPlacement) {
    case PlacementLocation::Top:
        p = {W / 2, H - h / 2};
        break;
    case PlacementLocation::TopLeft:
        p = {w / 2, H - h / 2};
        break;
    case PlacementLocation::TopRight:
        p = {W - w / 2, H - h / 2};
        break;
    case PlacementLocation::MiddleLeft:
        p = {w / 2, H / 2};
        break;
    case PlacementLocation::MiddleRight:
        p = {W - w / 2, H / 2};
        break;
    case PlacementLocation::Middle:
        p = {W / 2, H / 2};
        break;
    case PlacementLocation::Bottom:
        p = {W / 2, h / 2};
        break;
    case PlacementLocation::BottomLeft:
        p = {w / 2, h / 2};
        break;
    case PlacementLocation::BottomRight:
        p = {W - w / 2, h / 2};
        break;
    case PlacementLocation::none:
        break;
    }
    return p + glm::vec2(xOffset, yOffset);
}

void ZUNUIAnimator::setInitialPositions() {
    initialPosition = hiddenFor(canvasSize());
    transform()->setLocalScale(glm::vec3(initialScale));
    if (auto* g = canvasGroup.get()) g->setAlpha(startAlpha);
}

void ZUNUIAnimator::setFinalPositions() {
    finalPosition = shownFor(canvasSize());
}

bool ZUNUIAnimator::followCanvasSize() {
    glm::vec2 size = canvasSize();
    float scale = myCanvas ? myCanvas->scaleFactor() : 1.f;
    if (size == laidOutFor_ && scale == laidOutScale_) return false;
    // the screen changed since set-up (a resized window): the same placements for the new size
    laidOutFor_ = size;
    laidOutScale_ = scale;
    // Worked out from the saved canvas units, not from the last pixel size, so repeated resizes do
    // not compound: 400 units are 600 pixels at scale 1.5 and 400 again at scale 1.
    imageRect.width = rectUnits_.x * scale;
    imageRect.height = rectUnits_.y * scale;
    xOffset = offsetFractions_.x * size.x;
    yOffset = offsetFractions_.y * size.y;
    // where the set-up's layout puts the panel on this screen (the canvas has laid it out again already)
    auto* rt = engine::ui::rectTransformOf(gameObject());
    // The panel is put at its set-up anchors just long enough to read the position they give on
    // this screen, then returned to where it was, so a running move is not seen to jump.
    const glm::vec2 now(transform()->position());
    rt->setAnchoredPosition(placedAnchored_);
    placedAt_ = glm::vec2(transform()->position());
    transform()->setPosition({now.x, now.y, transform()->position().z});
    // Both places go back to the unshifted position before the two calls below, which read them
    // for a placement of none.
    initialPosition = placedAt_;
    finalPosition = placedAt_;
    initialPosition = hiddenFor(size);
    finalPosition = shownFor(size);
    return true;
}

void ZUNUIAnimator::lateUpdate() {
    if (!setUp_ || !followCanvasSize()) return;
    switch (messageState) {
    case ZUNMessageState::showing:
        transform()->setPosition({finalPosition.x, finalPosition.y, transform()->position().z});
        break;
    case ZUNMessageState::animatingIn:
    case ZUNMessageState::animatingOut:
        // the scale and the fade carry on; the move heads for the new place
        if (moveTween_.isActive()) startMove(moveIn_ ? finalPosition : initialPosition, moveIn_);
        break;
    case ZUNMessageState::idle:
        transform()->setPosition({initialPosition.x, initialPosition.y, transform()->position().z});
        break;
    }
}

// The tweens are stopped first, so that no move still under way can pull the panel off its hidden
// place or change the state later.
void ZUNUIAnimator::resetPanel() {
    killTransition();
    messageState = ZUNMessageState::idle;
    transform()->setPosition({initialPosition.x, initialPosition.y, 0});
    gameObject()->setActive(false);
}

void ZUNUIAnimator::killTransition() {
    moveTween_.kill();
    scaleTween_.kill();
    fadeTween_.kill();
}

void ZUNUIAnimator::startMove(glm::vec2 position, bool in) {
    moveTween_.kill();
    moveIn_ = in;
    engine::Ref<ZUNUIAnimator> self(this);
    moveTween_ = engine::tween::move(transform(), {position.x, position.y, 0}, transitionDuration)
                     .setUnscaled()
                     .setSnapping()
                     .onComplete([self, in] {
                         // The panel may be destroyed while the tween runs; the reference then
                         // tests false and nothing is called.
                         if (!self) return;
                         if (in)
                             self->tweenInFinishCallBack();
                         else
                             self->tweenOutFinishCallBack();
                     });
}

void ZUNUIAnimator::startTransition(glm::vec2 position, float scale, float alpha, bool in) {
    killTransition();
    startMove(position, in);
    scaleTween_ = engine::tween::scale(transform(), scale, transitionDuration).setUnscaled();
    if (auto* g = canvasGroup.get())
        fadeTween_ = engine::tween::fade(g, alpha, transitionDuration).setUnscaled();
}

void ZUNUIAnimator::showPanel(ShowAnimationType endAnimType, std::function<void()> inFinishCallback) {
    // Set-up has to come before activation: Init ends in resetPanel, which would deactivate the
    // panel and set it back to idle.
    ensureSetUp();
    // An inactive panel gets no late updates, so a resize it missed is caught up here, before
    // finalPosition is read.
    followCanvasSize();
    gameObject()->setActive(true);
    currentShowAnim = endAnimType;
    messageState = ZUNMessageState::animatingIn;
    tweenInCallBack = std::move(inFinishCallback);
    startTransition(finalPosition, endScale, endAlpha, true);
}

void ZUNUIAnimator::hidePanel(std::function<void()> outFinishCallback) {
    ensureSetUp();
    followCanvasSize();
    tweenOutCallBack = std::move(outFinishCallback);
    messageState = ZUNMessageState::animatingOut;
    startTransition(initialPosition, initialScale, startAlpha, false);
}

void ZUNUIAnimator::tweenInFinishCallBack() {
    engine::Ref<ZUNUIAnimator> self(this);
    // The copy keeps the function alive while it runs, even if it requests a new show that
    // replaces tweenInCallBack. The callback may also destroy the panel, hence the check after it.
    if (auto cb = tweenInCallBack) cb();
    if (!self) return;
    messageState = ZUNMessageState::showing;
    runAppropriateTweenInFinishAnimation();
}

void ZUNUIAnimator::tweenOutFinishCallBack() {
    engine::Ref<ZUNUIAnimator> self(this);
    if (auto cb = tweenOutCallBack) cb();
    if (!self) return;
    messageState = ZUNMessageState::idle;
    // Deactivation waits for the end of the move, so the panel stays visible while it slides out
    // and its callback still finds it active.
    gameObject()->setActive(false);
}

// The tween handles are not kept, which is why killTransition cannot stop these animations. Each
// lasts 5 seconds; the shake has strength on z alone, so the panel turns within its own plane, and
// the scale leaves z untouched.
void ZUNUIAnimator::runAppropriateTweenInFinishAnimation() {
    ShakeSettings s;
    s.duration = 5;
    switch (currentShowAnim) {
    case ShowAnimationType::shake:
        s.strength = {0, 0, 20};
        s.vibrato = 50;
        s.randomness = 20;
        s.fadeOut = true;
        engine::tween::shakeRotation(transform(), s);
        break;
    case ShowAnimationType::scale:
        s.strength = {0.1f, 0.1f, 0};
        s.vibrato = 5;
        s.randomness = 0;
        s.fadeOut = false;
        engine::tween::shakeScale(transform(), s);
        break;
    case ShowAnimationType::position:
        s.strength = glm::vec3(10.f);
        s.vibrato = 5;
        s.randomness = 0;
        s.snapping = false;
        s.fadeOut = false;
        engine::tween::shakePosition(transform(), s);
        break;
    case ShowAnimationType::none:
        break;
    }
}

} // namespace game
