#pragma once
#include "engine/core/Component.h"

namespace engine::ui {

/// Clips the drawing and the pointer hits of everything below its object to the object's rectangle.
class RectMask : public Behaviour {};

} // namespace engine::ui
