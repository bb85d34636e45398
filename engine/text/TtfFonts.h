#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/platform/ImageDecoder.h"
#include "engine/text/TextLayout.h"

namespace engine {

/// Real fonts through SDL_ttf: metrics for layouts and white glyph pictures that the renderer tints.
/// Faces are looked up below the data folder first and then among the system's DejaVu fonts; bold and
/// italic use the family's own faces ("-Bold", "-Oblique", "-Italic") when present, else a synthetic style.
/// A face that cannot be found is a warning once and text in the default face.
class TtfFonts : public TextMetrics {
public:
    TtfFonts();
    ~TtfFonts() override;
    TtfFonts(const TtfFonts&) = delete;
    TtfFonts& operator=(const TtfFonts&) = delete;

    /// Whether any face could be opened.
    bool usable();
    /// Advance width of `text` in the run's face (the estimate when no face opens).
    float width(const TextRun& run, std::string_view text) override;
    /// The face's line skip.
    float lineHeight(const TextRun& run) override;
    /// The face's ascent.
    float ascent(const TextRun& run) override;
    /// Draws `text` in the style of `run` as white pixels with coverage in alpha; false when empty.
    bool rasterize(const TextRun& run, std::string_view text, Picture& out);
    /// Where a face file is found (empty when nowhere).
    static std::filesystem::path locate(const std::string& file);

private:
    struct Face;
    Face* face(const TextRun& run);
    std::map<std::string, std::unique_ptr<Face>> faces_;
    std::set<std::string> warned_; // missing faces already reported
    bool ttfReady_ = false;
};

} // namespace engine
