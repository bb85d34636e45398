#pragma once
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Color.h"

namespace engine {
class AudioSource;
class GameObject;
namespace ui {
class Canvas;
class Image;
struct Sprite;
} // namespace ui
} // namespace engine

namespace content::garage {

/// A button that calls `fn` on `target` while it exists.
template <class T, class Fn> engine::ui::Button* wired(engine::ui::Button* button, T* target, Fn fn) {
    engine::Ref<T> ref(target);
    button->onClick().addListener([ref, fn] {
        if (T* t = ref.get()) fn(*t);
    });
    return button;
}

/// A plain coloured image on `object` that lets the pointer through.
engine::ui::Image* plate(engine::GameObject* object, engine::ui::Color colour);
/// A new element under `parent` that fills it.
engine::GameObject* layer(engine::GameObject* parent, const std::string& name);
/// Drawing order of the top bar that stays on screen from the menu into play.
inline constexpr int kPermanentSortingOrder = 20;
/// Drawing order of play's pause and wreck panels: over the top bar, under the messaging dialogs.
inline constexpr int kPlayPanelsSortingOrder = 30;
/// A screen-space canvas on `object` at the garage's reference size, drawn at `sortingOrder`.
engine::ui::Canvas* garageCanvas(engine::GameObject* object, int sortingOrder = 0);
/// A picture of the data folder as a sprite, or none (with a warning) when it is missing or does not decode.
std::shared_ptr<engine::ui::Sprite> pictureSprite(const std::string& file);
/// A sound source on a new child of `holder`.
engine::AudioSource* childSource(engine::GameObject* holder, const char* name);

} // namespace content::garage
