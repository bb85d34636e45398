/*
 * Draws the UI by walking each root canvas's object tree and handing quads and text to the
 * painter. UiSystem::paint takes the canvases in sorting order, and walkCanvas visits a parent
 * before its children, so later graphics cover earlier ones. On the way down the walk accumulates
 * group alpha and mask clips and reports every enabled graphic with both. Graphic::paint then
 * calls the virtual draw once for each effect copy and once more for the graphic itself. Hit
 * testing reuses walkCanvas, so a change to the visiting order or the clipping affects pointer
 * input as well as pixels.
 */
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/UiPainter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

namespace {

// A rectangle squeezed past nothing (a bar's fill with insets at an empty value) covers no pixel; its
// corners, drawn, would come out as a mirrored sliver.
bool coversNothing(const RectTransform& t) {
    // The local rectangle keeps the sign of a negative size, which axis-aligned world bounds would
    // hide.
    const Rect own = t.rect();
    return own.width <= 0 || own.height <= 0;
}

PaintRect toPaint(const Rect& r, glm::vec2 offset = {0, 0}) {
    return {r.x + offset.x, r.y + offset.y, r.width, r.height};
}

// Pixels per reference unit of an element (the canvas's scale times any scaling below it).
float pixelScale(const Component& c) {
    // Height decides, and the x scale is used only when y is zero: a scale of (2, -1.5) gives 1.5,
    // and (2, 0) gives 2.
    glm::vec3 s = c.transform()->lossyScale();
    return std::abs(s.y) > 0 ? std::abs(s.y) : std::abs(s.x);
}

// Alpha and clip are passed by value, so what one subtree adds to them never reaches its siblings.
void walkObject(GameObject* o, float parentAlpha, std::optional<Rect> clip,
                const std::function<void(const CanvasWalkItem&)>& onGraphic,
                const std::function<void(const Rect&)>& onPushClip, const std::function<void()>& onPopClip) {
    // Checking the object's own flag is enough, because walkCanvas has checked the ancestors and
    // returning here skips the whole subtree.
    if (!o->activeSelf()) return;
    float alpha = parentAlpha;
    // Groups multiply down the tree: 0.5 from above and a group of 0.4 give 0.2, while a group
    // that ignores its parents restarts at 0.4.
    for (CanvasGroup* g : o->getComponents<CanvasGroup>())
        if (g->enabled()) alpha = g->ignoreParentGroups() ? g->alpha() : alpha * g->alpha();
    bool masked = false;
    if (auto* m = o->getComponent<RectMask>(); m && m->enabled()) {
        // The mask is applied before the object's own graphics are reported, so it clips those as
        // well as the children.
        Rect r = rectTransformOf(o)->worldRect();
        // The item's clip is the intersection of all masks so far, whereas onPushClip receives
        // only this mask's own rectangle, nested masks arriving as nested pushes.
        clip = clip ? clip->intersect(r) : r;
        masked = true;
        if (onPushClip) onPushClip(r);
    }
    if (onGraphic)
        for (Graphic* g : o->getComponents<Graphic>())
            if (g->enabled()) onGraphic({g, alpha, clip});
    for (GameObject* child : o->childObjects())
        walkObject(child, alpha, clip, onGraphic, onPushClip, onPopClip);
    // Popping after the children keeps pushes and pops paired; a caller has to supply both
    // callbacks or neither.
    if (masked && onPopClip) onPopClip();
}

} // namespace

void walkCanvas(Canvas& canvas, const std::function<void(const CanvasWalkItem&)>& onGraphic,
                const std::function<void(const Rect&)>& onPushClip, const std::function<void()>& onPopClip) {
    GameObject* root = canvas.gameObject();
    if (!root->activeInHierarchy()) return;
    // groups above the canvas count too
    float alpha = root->parentObject() ? CanvasGroup::groupAlpha(root->parentObject()) : 1.f;
    // The starting alpha stops at the canvas's parent because walkObject applies the groups on the
    // canvas object itself; including them here would count them twice.
    walkObject(root, alpha, std::nullopt, onGraphic, onPushClip, onPopClip);
}

// Paints back to front: shadows, then outline copies, then the graphic. Effect distances are in
// reference units and are scaled to pixels, so (1, -1) at scale 2 shifts a copy by (2, -2).
void Graphic::paint(UiPainter& painter, const PaintContext& context) const {
    if (context.alpha <= 0) return;
    float scale = pixelScale(*this);
    for (Shadow* s : gameObject()->getComponents<Shadow>())
        if (s->enabled()) draw(painter, context, s->effectDistance * scale, s->effectColor);
    for (Outline* o : gameObject()->getComponents<Outline>()) {
        if (!o->enabled()) continue;
        glm::vec2 d = o->effectDistance * scale;
        // Flipping the signs reaches all four diagonals: a shift of (2, -2) yields (2, -2), (2,
        // 2), (-2, -2) and (-2, 2).
        for (glm::vec2 k : {glm::vec2(1, 1), glm::vec2(1, -1), glm::vec2(-1, 1), glm::vec2(-1, -1)})
            draw(painter, context, d * k, o->effectColor);
    }
    // Passing no colour tells draw to use the graphic's own; it comes last so that it covers its
    // copies.
    draw(painter, context, {0, 0}, std::nullopt);
}

void Graphic::draw(UiPainter& painter, const PaintContext& context, glm::vec2 offset,
                   const std::optional<Color>& colour) const {
    QuadPaint q;
    if (coversNothing(*rectTransform())) return;
    const Rect r = rectTransform()->worldRect();
    q.rect = toPaint(r, offset);
    // A copy fades with its graphic: effect alpha 0.5, graphic alpha 0.8 and group alpha 0.5 give
    // 0.2.
    q.color = colour ? Color(colour->r, colour->g, colour->b, colour->a * color().a * context.alpha)
                     : paintColor(context.alpha);
    painter.drawQuad(q);
}

void Text::draw(UiPainter& painter, const PaintContext& context, glm::vec2 offset,
                const std::optional<Color>& colour) const {
    if (text().empty()) return;
    float scale = pixelScale(*this);
    TextPaint t;
    Color base = paintColor(context.alpha);
    // The font size is converted to pixels to match the world rectangle used below: size 14 at
    // scale 2 is parsed as 28.
    t.runs = parseRichText(text(), float(fontSize()) * scale, base, supportRichText());
    for (auto& run : t.runs) {
        // A shadow or outline copy overrides the colours set by tags, so it has one colour
        // throughout. In the normal pass only runs whose colour differs from the base are tinted
        // and faded here, since the base has already been through paintColor.
        if (colour)
            run.color = Color(colour->r, colour->g, colour->b, colour->a * base.a);
        else if (run.color != base)
            run.color = Color(glm::vec3(run.color) * glm::vec3(tint()), run.color.a * base.a);
        // A tiny size tag or a small canvas scale could otherwise bring a run below one pixel.
        run.size = std::max(1.f, run.size);
        run.font = font() ? font()->file : std::string();
    }
    t.rect = toPaint(rectTransform()->worldRect(), offset);
    int a = static_cast<int>(alignment());
    // Relies on TextAnchor listing its values row by row in threes: LowerCenter is 7, so 7 % 3 = 1
    // is the centre column and 7 / 3 = 2 the bottom row. Reordering any of these enums breaks the
    // mapping.
    t.hAlign = static_cast<TextHAlign>(a % 3);
    t.vAlign = static_cast<TextVAlign>(a / 3);
    t.wrap = horizontalOverflow() == HorizontalWrap::Wrap;
    t.lineSpacing = lineSpacing();
    painter.drawText(t);
}

void Image::draw(UiPainter& painter, const PaintContext& context, glm::vec2 offset,
                 const std::optional<Color>& colour) const {
    QuadPaint q;
    if (coversNothing(*rectTransform())) return;
    Rect r = rectTransform()->worldRect();
    if (sprite_) {
        q.texture = sprite_->picture;
        q.uv = toPaint(sprite_->uv);
        if (preserveAspect_ && sprite_->picture && sprite_->picture->height > 0 && r.height > 0) {
            // The aspect is that of the part shown, not of the whole picture: half the width of a
            // 200x100 picture counts as 100x100, aspect 1.
            float pw = float(sprite_->picture->width) * sprite_->uv.width;
            float ph = float(sprite_->picture->height) * sprite_->uv.height;
            float aspect = ph > 0 ? pw / ph : 1.f;
            // The rectangle is wider than the picture, so the height stays and the width shrinks
            // around the centre: 300x100 with aspect 1 becomes 100x100, moved right by 100.
            if (r.width / r.height > aspect) {
                float w = r.height * aspect;
                r = {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
            } else {
                float h = r.width / aspect;
                r = {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
            }
        }
    }
    q.rect = toPaint(r, offset);
    q.color = colour ? Color(colour->r, colour->g, colour->b, colour->a * color().a * context.alpha)
                     : paintColor(context.alpha);
    if (type_ == ImageType::Filled) {
        // Effect copies pass through here too, so an empty bar leaves no shadow or outline behind.
        if (fillAmount_ <= 0) return;
        q.fillAmount = fillAmount_;
        q.fillMethod = fillMethod_;
        switch (fillMethod_) {
        case FillMethod::Horizontal:
            // An origin of 1 selects the right edge, and every other value falls back to the left.
            q.fillOrigin = fillOrigin_ == 1 ? FillOrigin::Right : FillOrigin::Left;
            break;
        case FillMethod::Vertical:
            q.fillOrigin = fillOrigin_ == 1 ? FillOrigin::Top : FillOrigin::Bottom;
            break;
        case FillMethod::Radial360: {
            static constexpr FillOrigin order[] = {FillOrigin::Bottom, FillOrigin::Right, FillOrigin::Top,
                                                   FillOrigin::Left};
            // Clamping keeps the array index valid: 5 becomes 3 (Left) and -1 becomes 0 (Bottom).
            q.fillOrigin = order[std::clamp(fillOrigin_, 0, 3)];
            break;
        }
        }
    }
    painter.drawQuad(q);
}

void RawImage::draw(UiPainter& painter, const PaintContext& context, glm::vec2 offset,
                    const std::optional<Color>& colour) const {
    QuadPaint q;
    if (coversNothing(*rectTransform())) return;
    const Rect r = rectTransform()->worldRect();
    q.rect = toPaint(r, offset);
    // Both sources are handed to the painter; this method does not choose between them.
    q.texture = texture_;
    q.target = renderTexture_;
    q.uv = toPaint(uvRect_);
    q.color = colour ? Color(colour->r, colour->g, colour->b, colour->a * color().a * context.alpha)
                     : paintColor(context.alpha);
    painter.drawQuad(q);
}

void UiSystem::paint(UiPainter& painter) {
    for (Canvas* canvas : canvasesInOrder()) {
        PaintContext ctx;
        ctx.canvas = canvas;
        walkCanvas(
            *canvas,
            [&](const CanvasWalkItem& item) {
                // One context serves the whole canvas, so its alpha must be rewritten before each
                // graphic. The item's clip is not needed here because the painter receives the
                // masks through the push and pop callbacks.
                ctx.alpha = item.alpha;
                item.graphic->paint(painter, ctx);
            },
            [&](const Rect& r) { painter.pushClip(toPaint(r)); }, [&] { painter.popClip(); });
    }
}

} // namespace engine::ui
