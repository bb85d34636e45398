#pragma once
#include <memory>
#include <string>

namespace engine::ui {

/// A typeface that texts are drawn in.
struct Font {
    std::string name; ///< family name, e.g. "DejaVuSans"
    std::string file; ///< font file below the data folder (empty: the renderer's default face)
};

/// The default face of every text.
std::shared_ptr<const Font> defaultFont();

} // namespace engine::ui
