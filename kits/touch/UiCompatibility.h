#pragma once

namespace kits::touch {

/// Whether the on-screen controls also take touches that land on interface elements (buttons,
/// panels). Off by default: a touch on a button belongs to the button.
bool uiCompatibility();
/// Turns the handling of touches over interface elements on or off (reset with every world).
void setUiCompatibility(bool on);

} // namespace kits::touch
