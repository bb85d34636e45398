#include "engine/ui/Font.h"

namespace engine::ui {

std::shared_ptr<const Font> defaultFont() {
    // immutable and shared by every text; never reset, so it needs no class-wide wrapper
    static const std::shared_ptr<const Font> font =
        std::make_shared<const Font>(Font{"DejaVuSans", "fonts/DejaVuSans.ttf"});
    return font;
}

} // namespace engine::ui
