#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine::ui {
class Text;
}

namespace game {

/// A plain loading screen: cycles "LOADING", "LOADING.", "LOADING..", "LOADING..." over seven seconds and
/// stays on the last; it loads nothing.
class NewSplash : public engine::Behaviour {
public:
    /// The label that shows the text.
    engine::Ref<engine::ui::Text> timepassStrings;

    /// The cycle; the argument is not used.
    engine::Routine LoadGame(std::string sceneName);

protected:
    void start() override;
};

} // namespace game
