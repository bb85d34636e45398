#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/platform/ImageDecoder.h"
#include "engine/render/Texture.h"
#include "engine/text/TextRun.h"

namespace engine {

class RenderTexture;

/// How a quad's fill amount hides part of it.
enum class FillMethod {
    Horizontal, ///< cut along x, from `FillOrigin` Left or Right
    Vertical,   ///< cut along y, from `FillOrigin` Bottom or Top
    Radial360   ///< a clock hand sweeping from `FillOrigin` (Bottom, Right, Top, Left) clockwise
};

/// Where a fill starts.
enum class FillOrigin { Left, Right, Bottom, Top };

/// A rectangle in canvas pixels: lower-left corner and size, y up.
struct PaintRect {
    float x = 0;      ///< left edge
    float y = 0;      ///< bottom edge
    float width = 0;  ///< extent along x
    float height = 0; ///< extent along y
    friend bool operator==(const PaintRect&, const PaintRect&) = default;
};

/// One filled quad of the UI layer.
struct QuadPaint {
    PaintRect rect;                              ///< where, in canvas pixels
    glm::vec4 color{1, 1, 1, 1};                 ///< RGBA multiplier (the quad's colour without a texture)
    Texture texture;                             ///< picture to sample, or none for a plain colour
    std::shared_ptr<const RenderTexture> target; ///< a camera's render texture to sample instead, or none
    PaintRect uv{0, 0, 1, 1};                    ///< part of the picture, as fractions, y up (0 = bottom row)
    float fillAmount = 1;                        ///< 0..1: how much of the quad shows
    FillMethod fillMethod = FillMethod::Horizontal; ///< how the fill cuts the quad
    FillOrigin fillOrigin = FillOrigin::Left;       ///< where the fill starts
    bool fillClockwise = true;                      ///< radial fills: sweep direction
};

/// Horizontal placement of text lines in their rectangle.
enum class TextHAlign { Left, Center, Right };
/// Vertical placement of the text block in its rectangle.
enum class TextVAlign { Upper, Middle, Lower };

/// One block of text of the UI layer.
struct TextPaint {
    std::vector<TextRun> runs;             ///< the styled runs, in reading order
    PaintRect rect;                        ///< the rectangle the text is aligned (and wrapped) in
    TextHAlign hAlign = TextHAlign::Left;  ///< horizontal alignment of each line
    TextVAlign vAlign = TextVAlign::Upper; ///< vertical alignment of the block
    bool wrap = true;                      ///< break lines at words to fit the rectangle's width
    float lineSpacing = 1;                 ///< factor on the natural line height
};

/// Draws the screen-space UI in canvas pixels (origin bottom-left, y up) in call order: later calls
/// paint on top. The renderer provides one for the window; `RecordingUiPainter` records calls for tests.
class UiPainter {
public:
    virtual ~UiPainter() = default;
    /// Draws a filled (optionally textured, optionally partly filled) quad.
    virtual void drawQuad(const QuadPaint& quad) = 0;
    /// Draws a block of text.
    virtual void drawText(const TextPaint& text) = 0;
    /// Size in pixels that `runs` take when wrapped at `maxWidth` (0 or less: no wrapping).
    virtual glm::vec2 measureText(const std::vector<TextRun>& runs, float maxWidth,
                                  float lineSpacing = 1) = 0;
    /// Limits later drawing to `rect` intersected with the current clip, until the matching pop.
    virtual void pushClip(const PaintRect& rect) = 0;
    /// Ends the innermost clip.
    virtual void popClip() = 0;
};

/// A size estimate for text without a font: 0.5 * size per character, 1.2 * size per line, wrapping
/// at spaces. Headless painters answer this.
glm::vec2 approximateTextSize(const std::vector<TextRun>& runs, float maxWidth, float lineSpacing = 1);

/// Lays text out for its size only, as a painter's `measureText` does.
using TextMeasure =
    std::function<glm::vec2(const std::vector<TextRun>& runs, float maxWidth, float lineSpacing)>;
/// Size text takes on the screen: with the window's fonts while a renderer has installed its measure,
/// else the estimate of `approximateTextSize` (headless).
glm::vec2 measuredTextSize(const std::vector<TextRun>& runs, float maxWidth, float lineSpacing = 1);
/// Installs the measure `measuredTextSize` uses (none: back to the estimate).
void setTextMeasure(TextMeasure measure);

/// Overlay callbacks the renderer runs after the 3D pass of every frame, by order and then in the order
/// they were added. Headless runs have no renderer, so nothing calls them. The list empties when a world
/// is torn down.
class UiLayer {
public:
    /// Draws with the painter; the second argument is the screen size in pixels.
    using Callback = std::function<void(UiPainter&, glm::vec2 screenPixels)>;
    /// Order of the screen UI and everything drawn with it.
    static constexpr int kUiOrder = 0;
    /// Order of what covers the whole game, UI included (full-screen video).
    static constexpr int kFullScreenOrder = 1000;
    /// Adds a callback that paints after every callback of a lower `order`; answers its id for `remove`.
    static int add(Callback callback, int order = kUiOrder);
    /// Removes a callback (unknown ids are ignored).
    static void remove(int id);
    /// Runs every callback in order (callbacks may add or remove callbacks meanwhile).
    static void paint(UiPainter& painter, glm::vec2 screenPixels);
    /// Number of callbacks.
    static std::size_t size();
};

} // namespace engine
