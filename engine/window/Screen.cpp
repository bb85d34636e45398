/*
 * Keeps the screen's size and density in one shared state, created on first use, and replaces
 * unusable values as they are stored.
 */
#include "engine/window/Screen.h"

#include <algorithm>

#include "engine/core/ClassWide.h"

namespace engine {

namespace {
struct ScreenState {
    int width = 1280;
    int height = 720;
    float dpi = 96;
};
ClassWide<ScreenState>& screen() {
    static ClassWide<ScreenState> s;
    return s;
}
} // namespace

int Screen::width() {
    return screen()->width;
}
int Screen::height() {
    return screen()->height;
}
float Screen::dpi() {
    return screen()->dpi;
}
void Screen::setSize(int w, int h) {
    // At least 1, so a window reported as 0 pixels wide or high cannot make callers divide by
    // zero.
    screen()->width = std::max(1, w);
    screen()->height = std::max(1, h);
}
void Screen::setDpi(float d) {
    screen()->dpi = d > 0 ? d : 96;
}

} // namespace engine
