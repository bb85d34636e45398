#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/UiPainter.h"
#include "engine/text/TtfFonts.h"

namespace engine {

/// One corner of a UI triangle.
struct UiVertex {
    glm::vec2 position{0};         ///< screen pixels, origin bottom-left
    glm::vec2 uv{0};               ///< texture coordinates (rows top to bottom)
    glm::vec4 color{1};            ///< RGBA multiplier
    glm::vec4 radial{0, 0, 0, -1}; ///< radial fill: centre x, y, start angle, amount (< 0: none)
    float clockwise = 1;           ///< radial fill direction
};

/// Where a batch's texels come from.
struct UiTextureRef {
    int atlasPage = -1; ///< a page of the shared atlas, or -1
    Texture picture;    ///< a picture too large for the atlas, drawn from its own texture
    std::shared_ptr<const RenderTexture> target; ///< a camera's render texture (rows bottom to top)
    friend bool operator==(const UiTextureRef& a, const UiTextureRef& b) {
        return a.atlasPage == b.atlasPage && a.picture == b.picture && a.target == b.target;
    }
};

/// Consecutive triangles that share a texture and a clip rectangle: one draw call.
struct UiBatch {
    UiTextureRef texture;           ///< what the triangles sample
    std::optional<glm::ivec4> clip; ///< scissor x, y, width, height in pixels; none: the whole screen
    std::vector<UiVertex> vertices; ///< three per triangle
};

/// What the batcher hands its draws and atlas changes to: the GL renderer, or a recorder in tests.
class UiBatchSink {
public:
    virtual ~UiBatchSink() = default;
    /// Pixels of an atlas page changed within `region` (x, y from the top row, width, height); the page's
    /// whole picture is given. `fresh` when the page is new or was cleared: all of it must be sent.
    virtual void atlasChanged(int page, const Picture& pixels, glm::ivec4 region, bool fresh) = 0;
    /// Draws one batch.
    virtual void drawBatch(const UiBatch& batch) = 0;
};

/// Counts the draws of a batcher, for tests and benchmarks.
class RecordingUiBatchSink : public UiBatchSink {
public:
    void atlasChanged(int page, const Picture&, glm::ivec4, bool) override { pages_.push_back(page); }
    void drawBatch(const UiBatch& batch) override { batches_.push_back(batch); }
    /// The batches drawn since the last `clear`, in order.
    const std::vector<UiBatch>& batches() const { return batches_; }
    /// The atlas pages uploaded since the last `clear`.
    const std::vector<int>& uploads() const { return pages_; }
    /// Forgets what was recorded.
    void clear() {
        batches_.clear();
        pages_.clear();
    }

private:
    std::vector<UiBatch> batches_;
    std::vector<int> pages_;
};

/// Turns the UI layer's quads and texts into few draw calls: plain quads, small pictures and text all sample
/// one shared atlas (text strings are rasterised once and kept there), so triangles only need a new call
/// when the clip rectangle changes or a large picture is drawn. Call `begin` once a frame, paint, then `end`.
class UiBatcher : public UiPainter {
public:
    /// Side of an atlas page in pixels.
    static constexpr int kPageSize = 2048;
    /// Pictures with a side above this are drawn from their own texture.
    static constexpr int kLargestAtlasPicture = 512;

    /// A batcher drawing into `sink`, laying text out with `fonts`; until it ends, text is measured with
    /// those fonts everywhere (`measuredTextSize`).
    UiBatcher(UiBatchSink& sink, TtfFonts& fonts);
    /// Puts the text measure back to the estimate.
    ~UiBatcher() override;
    UiBatcher(const UiBatcher&) = delete;
    UiBatcher& operator=(const UiBatcher&) = delete;
    /// Starts a frame on a screen of `screen` pixels.
    void begin(glm::vec2 screen);
    /// Draws what is still pending.
    void end();

    void drawQuad(const QuadPaint& quad) override;
    void drawText(const TextPaint& text) override;
    glm::vec2 measureText(const std::vector<TextRun>& runs, float maxWidth, float lineSpacing = 1) override;
    void pushClip(const PaintRect& rect) override;
    void popClip() override;

    /// Quads painted since `begin`.
    int quads() const { return quads_; }
    /// Text blocks painted since `begin`.
    int texts() const { return texts_; }
    /// Draw calls handed to the sink since `begin`.
    int drawCalls() const { return drawCalls_; }

private:
    struct Slot {
        int page = 0;
        glm::ivec4 rect{0}; // x, y, width, height in the page
        std::uint64_t generation = 0;
    };
    struct Page {
        Picture pixels;
        int shelfY = 0, shelfHeight = 0, cursorX = 0;
        bool fresh = true;
        glm::ivec4 dirty{0}; // x0, y0, x1, y1; empty when x1 <= x0
    };
    std::optional<Slot> place(const Picture& picture);
    const Slot* pictureSlot(const Texture& picture);
    const Slot* textSlot(const TextRun& run, const std::string& text, glm::ivec2& size);
    void resetAtlas();
    void addQuad(const UiTextureRef& texture, glm::vec4 xy, glm::vec4 uv, glm::vec4 color, glm::vec4 radial,
                 float clockwise);
    glm::vec4 slotUv(const Slot& s, glm::vec4 frac) const;
    void flush();

    UiBatchSink& sink_;
    TtfFonts& fonts_;
    std::vector<Page> pages_;
    std::uint64_t generation_ = 1;
    std::unordered_map<std::string, Slot> texts_cache_;
    std::unordered_map<const Picture*, std::pair<std::weak_ptr<const Picture>, Slot>> pictures_;
    Slot white_;
    std::vector<glm::ivec4> clips_;
    UiBatch current_;
    glm::vec2 screen_{1};
    int quads_ = 0, texts_ = 0, drawCalls_ = 0;
};

} // namespace engine
