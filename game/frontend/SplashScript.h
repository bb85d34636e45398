#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine::ui {
class Slider;
class Text;
} // namespace engine::ui

namespace game {

/// The garage's start-up screen: runs the start-up load behind a status line and a bar that fills in five
/// seconds, then loads the next scene in the background.
class SplashScript : public engine::Behaviour {
public:
    /// The status line.
    engine::Ref<engine::ui::Text> timepassStrings;
    /// The scene loaded once the data is ready.
    std::string levelName = "MainMenu";
    /// The progress bar; it gains one unit every 5 seconds up to its maximum.
    engine::Ref<engine::ui::Slider> sld;

    /// The load: status texts, the data handler's whole load, then the background load of `sceneName`.
    engine::Routine LoadGame(std::string sceneName);

protected:
    void start() override;
    void update() override;

private:
    void show(const char* text);
};

} // namespace game
