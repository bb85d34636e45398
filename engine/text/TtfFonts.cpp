/*
 * Measures and draws text through SDL_ttf, turning a run's font, size and style into an open face
 * that is kept for later calls. The metrics and the drawing both go through face(), which asks
 * locate() for a file, opens it and stores it in faces_. Where face() gives null, the metrics fall
 * back to estimates and nothing is drawn. Colour plays no part in the lookup, because glyphs are
 * drawn white.
 */
#include "engine/text/TtfFonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace engine {

namespace {
constexpr const char* kDefaultFace = "fonts/DejaVuSans.ttf";
constexpr const char* kSystemDejaVu = "/usr/share/fonts/truetype/dejavu";
} // namespace

// Owns one open font and closes it on destruction, so erasing a map entry is enough to release it.
struct TtfFonts::Face {
    TTF_Font* font = nullptr;
    ~Face() {
        if (font) TTF_CloseFont(font);
    }
};

TtfFonts::TtfFonts() {
    if (TTF_WasInit() || TTF_Init() == 0)
        ttfReady_ = true;
    else
        Log::warning(std::string("Text: SDL_ttf did not start: ") + TTF_GetError());
}

TtfFonts::~TtfFonts() {
    // Fonts have to be closed while SDL_ttf is still running. Left to the member destructors, they
    // would be closed after TTF_Quit.
    faces_.clear();
    if (ttfReady_) TTF_Quit();
}

std::filesystem::path TtfFonts::locate(const std::string& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path rel(file);
    std::vector<fs::path> candidates;
    if (rel.is_absolute())
        candidates.push_back(rel);
    else {
        // A relative name is tried below the data folder first, then by its bare file name in the
        // system folder, so "fonts/DejaVuSans.ttf" is looked up there as "DejaVuSans.ttf".
        candidates.push_back(Application::dataPath() / rel);
        candidates.push_back(fs::path(kSystemDejaVu) / rel.filename());
    }
    // The error_code overload does not throw, so a path that cannot be examined counts as missing
    // and the next one is tried.
    for (const auto& c : candidates)
        if (fs::is_regular_file(c, ec)) return c;
    return {};
}

TtfFonts::Face* TtfFonts::face(const TextRun& run) {
    if (!ttfReady_) return nullptr;
    // Faces are opened at whole pixel sizes from 1 to 512: 13.5 gives 14, 0 gives 1 and 900 gives
    // 512.
    const int px = std::clamp(static_cast<int>(std::lround(run.size)), 1, 512);
    const std::string file = run.font.empty() ? kDefaultFace : run.font;
    // A bold run of size 14 in the default face has the key "fonts/DejaVuSans.ttf|14b". Whatever
    // changes how a face is opened has to be part of the key, or two styles would share one font.
    const std::string key = file + "|" + std::to_string(px) + (run.bold ? "b" : "") + (run.italic ? "i" : "");
    if (auto it = faces_.find(key); it != faces_.end()) return it->second.get();

    auto made = std::make_unique<Face>();
    std::filesystem::path base = locate(file);
    if (base.empty() && file != kDefaultFace) {
        // insert() reports true only for a new name, so other sizes and styles of the same missing
        // file do not repeat the warning.
        if (warned_.insert(file).second)
            Log::warning("Text: font " + file + " not found; using the default face");
        base = locate(kDefaultFace);
    }
    if (!base.empty()) {
        int synthetic = TTF_STYLE_NORMAL;
        std::filesystem::path chosen = base;
        if (run.bold || run.italic) {
            // the family's own faces look better than synthetic ones
            const std::string stem = base.stem().string(), ext = base.extension().string();
            std::vector<std::string> suffixes;
            if (run.bold && run.italic)
                suffixes = {"-BoldOblique", "-BoldItalic"};
            else if (run.bold)
                suffixes = {"-Bold"};
            else
                suffixes = {"-Oblique", "-Italic"};
            bool found = false;
            for (const auto& s : suffixes) {
                // For a bold run, DejaVuSans.ttf leads to DejaVuSans-Bold.ttf in the same folder;
                // the first suffix whose file exists wins.
                auto p = base.parent_path() / (stem + s + ext);
                std::error_code ec;
                if (std::filesystem::is_regular_file(p, ec)) {
                    chosen = p;
                    found = true;
                    break;
                }
            }
            // A bold italic run without a combined file gets both synthetic flags on the base
            // file, even if a plain bold file exists.
            if (!found) synthetic = (run.bold ? TTF_STYLE_BOLD : 0) | (run.italic ? TTF_STYLE_ITALIC : 0);
        }
        made->font = TTF_OpenFont(chosen.string().c_str(), px);
        if (made->font)
            TTF_SetFontStyle(made->font, synthetic);
        else
            Log::warning("Text: cannot open " + chosen.string() + ": " + TTF_GetError());
    }
    Face* raw = made.get();
    faces_.emplace(key, std::move(made));
    return raw->font ? raw : nullptr;
}

bool TtfFonts::usable() {
    TextRun r;
    return face(r) != nullptr;
}

float TtfFonts::width(const TextRun& run, std::string_view text) {
    Face* f = face(run);
    if (!f) return ApproximateTextMetrics().width(run, text);
    if (text.empty()) return 0;
    int w = 0, h = 0;
    // SDL_ttf reads up to a terminating zero, which a string_view does not promise, hence the
    // copy.
    std::string s(text);
    if (TTF_SizeUTF8(f->font, s.c_str(), &w, &h) != 0) return ApproximateTextMetrics().width(run, text);
    return static_cast<float>(w);
}

float TtfFonts::lineHeight(const TextRun& run) {
    Face* f = face(run);
    return f ? static_cast<float>(TTF_FontLineSkip(f->font)) : 1.2f * run.size;
}

float TtfFonts::ascent(const TextRun& run) {
    Face* f = face(run);
    return f ? static_cast<float>(TTF_FontAscent(f->font)) : 0.95f * run.size;
}

bool TtfFonts::rasterize(const TextRun& run, std::string_view text, Picture& out) {
    Face* f = face(run);
    if (!f || text.empty()) return false;
    std::string s(text);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(f->font, s.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return false;
    // RGBA32 means the byte order R, G, B, A on any platform, which is the layout copied into
    // `out`.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) return false;
    out.width = rgba->w;
    out.height = rgba->h;
    out.pixels.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    // Rows are copied one by one because a surface's pitch may be larger than width * 4, while
    // `out` is packed without padding.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.pixels.data() + static_cast<std::size_t>(y) * rgba->w * 4,
                    static_cast<const unsigned char*>(rgba->pixels) +
                        static_cast<std::size_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

} // namespace engine
