/*
 * Turns quads, text and clip rectangles into batches of triangles for a sink, keeping small
 * pictures and rasterised text in shared atlas pages so that neighbouring draws can share a call.
 * Between `begin` and `end`, each draw finds or makes its atlas entry, and `addQuad` appends six
 * vertices to the one pending batch. A change of texture or clip sends that batch off through
 * `flush`, which uploads altered page areas first. Atlas entries outlive the frame; when the pages
 * are full, the pending batch is drawn and the whole atlas starts again.
 */
#include "engine/render/UiBatcher.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {
constexpr int kMaxPages = 2;
constexpr int kPad = 1; // empty texels around every entry, so filtering never bleeds into a neighbour
} // namespace

// `fonts` and `sink` are held by reference and must outlive the batcher. The measuring hook runs
// the same `layoutText` as `drawText`, so measured sizes agree with what is drawn.
UiBatcher::UiBatcher(UiBatchSink& sink, TtfFonts& fonts) : sink_(sink), fonts_(fonts) {
    resetAtlas();
    setTextMeasure([&fonts](const std::vector<TextRun>& runs, float maxWidth, float lineSpacing) {
        return layoutText(runs, maxWidth, lineSpacing, fonts).size;
    });
}

// The hook captured a reference to the fonts, so it is cleared here rather than left to be called
// after they are gone.
UiBatcher::~UiBatcher() {
    setTextMeasure({});
}

// Drops every page and cached slot together, since slots are positions in those pages. Vertices
// still pending hold coordinates into the old pages, so a caller in mid-frame must `flush` first.
// The white block goes in at once, because untextured quads draw from it.
void UiBatcher::resetAtlas() {
    pages_.clear();
    texts_cache_.clear();
    pictures_.clear();
    ++generation_;
    Picture white;
    white.width = white.height = 4;
    white.pixels.assign(4 * 4 * 4, 255);
    white_ = *place(white);
}

// Packs entries left to right on shelves. On a new page the 4 x 4 white block takes 6 x 6 with
// padding and lands at (1, 1); a 10 x 20 picture after it lands at (7, 1), and the shelf grows to
// 22 high. Returns nothing when the picture exceeds a page or no page has room.
std::optional<UiBatcher::Slot> UiBatcher::place(const Picture& p) {
    const int w = p.width + 2 * kPad, h = p.height + 2 * kPad;
    if (w > kPageSize || h > kPageSize) return std::nullopt;
    auto fits = [&](Page& page) {
        if (page.cursorX + w > kPageSize) { // next shelf
            page.shelfY += page.shelfHeight;
            page.shelfHeight = 0;
            page.cursorX = 0;
        }
        return page.shelfY + h <= kPageSize;
    };
    // Only the last page is tried, so gaps left on an earlier page stay empty until the atlas is
    // reset.
    if (pages_.empty() || !fits(pages_.back())) {
        if (int(pages_.size()) >= kMaxPages) return std::nullopt;
        Page page;
        page.pixels.width = page.pixels.height = kPageSize;
        page.pixels.pixels.assign(std::size_t(kPageSize) * kPageSize * 4, 0);
        pages_.push_back(std::move(page));
    }
    Page& page = pages_.back();
    Slot s;
    s.page = int(pages_.size()) - 1;
    s.rect = {page.cursorX + kPad, page.shelfY + kPad, p.width, p.height};
    s.generation = generation_;
    for (int y = 0; y < p.height; ++y)
        std::memcpy(page.pixels.pixels.data() + (std::size_t(s.rect.y + y) * kPageSize + s.rect.x) * 4,
                    p.pixels.data() + std::size_t(y) * p.width * 4, std::size_t(p.width) * 4);
    page.cursorX += w;
    page.shelfHeight = std::max(page.shelfHeight, h);
    glm::ivec4& d = page.dirty;
    const glm::ivec4 r(s.rect.x, s.rect.y, s.rect.x + s.rect.z, s.rect.y + s.rect.w);
    // `dirty` holds min and max corners and is empty while max x is not above min x. An empty one
    // is replaced, not merged, or its zeros would stretch the upload to the page's corner.
    d = d.z <= d.x
            ? r
            : glm::ivec4(std::min(d.x, r.x), std::min(d.y, r.y), std::max(d.z, r.z), std::max(d.w, r.w));
    return s;
}

// Entries are keyed by address, which a new picture can reuse after the old one is freed; the
// expired weak pointer exposes that case. The returned pointer holds until the next atlas reset.
const UiBatcher::Slot* UiBatcher::pictureSlot(const Texture& picture) {
    auto it = pictures_.find(picture.get());
    if (it != pictures_.end() && !it->second.first.expired() && it->second.second.generation == generation_)
        return &it->second.second;
    if (it != pictures_.end()) pictures_.erase(it);
    auto slot = place(*picture);
    if (!slot) { // the atlas is full: start it again (what is pending is drawn first)
        flush();
        resetAtlas();
        slot = place(*picture);
        if (!slot) return nullptr;
    }
    return &pictures_.emplace(picture.get(), std::make_pair(std::weak_ptr<const Picture>(picture), *slot))
                .first->second.second;
}

// Colour is left out of the key because the vertices carry it, so one string in two colours shares
// an entry. Sizes are rounded: 15.6 and 16.4 both look up 16 and share whichever was rasterised
// first. `size` is set only on success.
const UiBatcher::Slot* UiBatcher::textSlot(const TextRun& run, const std::string& text, glm::ivec2& size) {
    const std::string key = run.font + "|" + std::to_string(std::lround(run.size)) + (run.bold ? "b" : "-") +
                            (run.italic ? "i" : "-") + "|" + text;
    auto it = texts_cache_.find(key);
    if (it == texts_cache_.end()) {
        Picture p;
        if (!fonts_.rasterize(run, text, p)) return nullptr;
        // Text that can never fit a page is refused here, before it could cause a pointless atlas
        // reset.
        if (p.width > kPageSize - 2 * kPad || p.height > kPageSize - 2 * kPad) return nullptr;
        auto slot = place(p);
        if (!slot) {
            flush();
            resetAtlas();
            slot = place(p);
            if (!slot) return nullptr;
        }
        it = texts_cache_.emplace(key, *slot).first;
    }
    size = {it->second.rect.z, it->second.rect.w};
    return &it->second;
}

glm::vec4 UiBatcher::slotUv(const Slot& s, glm::vec4 f) const {
    // f: u0, y0, u1, y1 as fractions of the entry with y up; texture rows run top to bottom
    const float P = float(kPageSize);
    return {
        (float(s.rect.x) + f.x * float(s.rect.z)) / P, (float(s.rect.y) + (1 - f.y) * float(s.rect.w)) / P,
        (float(s.rect.x) + f.z * float(s.rect.z)) / P, (float(s.rect.y) + (1 - f.w) * float(s.rect.w)) / P};
}

void UiBatcher::begin(glm::vec2 screen) {
    screen_ = screen;
    clips_.clear();
    current_ = {};
    quads_ = texts_ = drawCalls_ = 0;
}

void UiBatcher::end() {
    flush();
}

// Uploads must precede the draw, as the batch may use entries placed since the last one. With no
// vertices pending nothing is uploaded, and the dirty areas keep growing until a batch needs them.
// Texture and clip stay set, so later quads can carry on with the same state.
void UiBatcher::flush() {
    if (current_.vertices.empty()) return;
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        Page& page = pages_[i];
        if (page.fresh || page.dirty.z > page.dirty.x) {
            const glm::ivec4 d = page.dirty;
            sink_.atlasChanged(int(i), page.pixels, {d.x, d.y, d.z - d.x, d.w - d.y}, page.fresh);
            page.fresh = false;
            page.dirty = glm::ivec4(0);
        }
    }
    sink_.drawBatch(current_);
    ++drawCalls_;
    current_.vertices.clear();
}

void UiBatcher::addQuad(const UiTextureRef& texture, glm::vec4 xy, glm::vec4 uv, glm::vec4 color,
                        glm::vec4 radial, float clockwise) {
    std::optional<glm::ivec4> clip;
    if (!clips_.empty()) clip = clips_.back();
    // Only consecutive quads with equal state are joined, which keeps the painting order.
    if (!(current_.texture == texture) || current_.clip != clip) {
        flush();
        current_.texture = texture;
        current_.clip = clip;
    }
    auto v = [&](float x, float y, float u, float w) {
        return UiVertex{{x, y}, {u, w}, color, radial, clockwise};
    };
    const UiVertex a = v(xy.x, xy.y, uv.x, uv.y), b = v(xy.z, xy.y, uv.z, uv.y),
                   c = v(xy.z, xy.w, uv.z, uv.w), d = v(xy.x, xy.w, uv.x, uv.w);
    current_.vertices.insert(current_.vertices.end(), {a, b, c, a, c, d});
}

void UiBatcher::drawQuad(const QuadPaint& q) {
    ++quads_;
    const float amount = std::clamp(q.fillAmount, 0.f, 1.f);
    if (amount <= 0 || q.color.a <= 0 || q.rect.width <= 0 || q.rect.height <= 0) return;
    float x0 = q.rect.x, y0 = q.rect.y, x1 = q.rect.x + q.rect.width, y1 = q.rect.y + q.rect.height;
    float u0 = q.uv.x, u1 = q.uv.x + q.uv.width, va = q.uv.y, vb = q.uv.y + q.uv.height; // y up
    // Rectangle and texture range are cut by the same share, so the picture is cropped, not
    // squeezed. With x from 10 to 110, u from 0 to 1 and an amount of 0.25 from the right, x0
    // becomes 85 and u0 becomes 0.75.
    if (q.fillMethod == FillMethod::Horizontal && amount < 1) {
        if (q.fillOrigin == FillOrigin::Right) {
            x0 = x1 - (x1 - x0) * amount;
            u0 = u1 - (u1 - u0) * amount;
        } else {
            x1 = x0 + (x1 - x0) * amount;
            u1 = u0 + (u1 - u0) * amount;
        }
    } else if (q.fillMethod == FillMethod::Vertical && amount < 1) {
        if (q.fillOrigin == FillOrigin::Top) {
            y0 = y1 - (y1 - y0) * amount;
            va = vb - (vb - va) * amount;
        } else {
            y1 = y0 + (y1 - y0) * amount;
            vb = va + (vb - va) * amount;
        }
    }
    // An amount of -1 marks a quad without radial fill. A radial quad keeps its full rectangle and
    // passes centre, start angle and amount on with each vertex.
    glm::vec4 radial(0, 0, 0, -1);
    if (q.fillMethod == FillMethod::Radial360 && amount < 1) {
        float start = 0;
        switch (q.fillOrigin) {
        case FillOrigin::Bottom:
            start = -1.5707963f;
            break;
        case FillOrigin::Right:
            start = 0;
            break;
        case FillOrigin::Top:
            start = 1.5707963f;
            break;
        case FillOrigin::Left:
            start = 3.1415927f;
            break;
        }
        radial = {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f, start, amount};
    }
    const float clockwise = q.fillClockwise ? 1.f : 0.f;
    if (q.target) { // drawn bottom row first, like the screen: v = y
        addQuad({-1, nullptr, q.target}, {x0, y0, x1, y1}, {u0, va, u1, vb}, q.color, radial, clockwise);
        return;
    }
    if (q.texture && q.texture->width > 0 && q.texture->height > 0) {
        const bool small =
            q.texture->width <= kLargestAtlasPicture && q.texture->height <= kLargestAtlasPicture;
        if (const Slot* s = small ? pictureSlot(q.texture) : nullptr) {
            addQuad({s->page, nullptr, nullptr}, {x0, y0, x1, y1}, slotUv(*s, {u0, va, u1, vb}), q.color,
                    radial, clockwise);
        } else {
            // pictures are stored top row first: v = 1 - y
            addQuad({-1, q.texture, nullptr}, {x0, y0, x1, y1}, {u0, 1 - va, u1, 1 - vb}, q.color, radial,
                    clockwise);
        }
        return;
    }
    // All four corners sample the middle of the white block, so the result is the plain colour.
    addQuad({white_.page, nullptr, nullptr}, {x0, y0, x1, y1}, slotUv(white_, {0.5f, 0.5f, 0.5f, 0.5f}),
            q.color, radial, clockwise);
}

void UiBatcher::drawText(const TextPaint& t) {
    ++texts_;
    TextLayoutResult layout = layoutText(t.runs, t.wrap ? t.rect.width : 0, t.lineSpacing, fonts_);
    float top = t.rect.y + t.rect.height;
    if (t.vAlign == TextVAlign::Middle)
        top = t.rect.y + (t.rect.height + layout.size.y) * 0.5f;
    else if (t.vAlign == TextVAlign::Lower)
        top = t.rect.y + layout.size.y;
    for (const TextLine& line : layout.lines) {
        float left = t.rect.x;
        if (t.hAlign == TextHAlign::Center)
            left = t.rect.x + (t.rect.width - line.width) * 0.5f;
        else if (t.hAlign == TextHAlign::Right)
            left = t.rect.x + t.rect.width - line.width;
        // Whole-pixel line starts keep centred text from landing between pixels and blurring.
        left = std::round(left);
        for (const TextSegment& seg : line.segments) {
            const TextRun& run = t.runs[seg.run];
            if (run.color.a <= 0) continue;
            glm::ivec2 size;
            const Slot* s = textSlot(run, seg.text, size);
            if (!s) continue;
            // Runs of different sizes share a baseline: with the line top at 100, a line ascent of
            // 20 and a run ascent of 12, the run's top is 92 and both baselines sit at 80.
            const float segTop = std::round(top - (line.ascent - fonts_.ascent(run)));
            const float x = left + seg.x;
            addQuad({s->page, nullptr, nullptr}, {x, segTop - float(size.y), x + float(size.x), segTop},
                    slotUv(*s, {0, 0, 1, 1}), run.color, {0, 0, 0, -1}, 1);
        }
        top -= line.height * t.lineSpacing;
    }
}

glm::vec2 UiBatcher::measureText(const std::vector<TextRun>& runs, float maxWidth, float lineSpacing) {
    return layoutText(runs, maxWidth, lineSpacing, fonts_).size;
}

// Each clip is cut to the one below it, so the top of the stack already includes all its parents.
// Inside (0, 0, 100, 100), pushing (80, 90, 50, 50) stores (80, 90, 20, 10). Clips that do not
// overlap store a zero size but are still pushed, so every push keeps its matching pop.
void UiBatcher::pushClip(const PaintRect& r) {
    glm::ivec4 c(int(std::floor(r.x)), int(std::floor(r.y)), int(std::ceil(r.width)),
                 int(std::ceil(r.height)));
    if (!clips_.empty()) {
        const glm::ivec4& p = clips_.back();
        const int x0 = std::max(c.x, p.x), y0 = std::max(c.y, p.y);
        const int x1 = std::min(c.x + c.z, p.x + p.z), y1 = std::min(c.y + c.w, p.y + p.w);
        c = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    clips_.push_back(c);
}

void UiBatcher::popClip() {
    if (!clips_.empty()) clips_.pop_back();
}

} // namespace engine
