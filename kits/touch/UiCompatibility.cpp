/*
 * Keeps a single class-wide flag that starts out false, read and written through the two functions
 * below.
 */
#include "kits/touch/UiCompatibility.h"

#include "engine/core/ClassWide.h"

namespace kits::touch {

namespace {
engine::ClassWide<bool>& flag() {
    static engine::ClassWide<bool> value([] { return false; });
    return value;
}
} // namespace

bool uiCompatibility() {
    return flag().get();
}

void setUiCompatibility(bool on) {
    flag() = on;
}

} // namespace kits::touch
