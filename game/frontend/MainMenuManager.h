#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

/// The main menu's exit question, opened by the back key or the exit button, with its "Leave" and "Stay";
/// also a play button straight into the gameplay scene and two store buttons.
class MainMenuManager : public engine::Behaviour {
public:
    /// The exit question.
    engine::Ref<engine::GameObject> exitPanel;
    /// Shown while the gameplay scene loads.
    engine::Ref<engine::GameObject> loadingPanel;
    /// Link of the more-apps button; empty opens nothing.
    std::string moreAppsLink;
    /// Link of the rate-us button; empty opens nothing.
    std::string rateUsLink;

    /// Shows the exit question with the button sound, unless it is showing already.
    void OnExit();
    /// Loads the gameplay scene and shows the loading panel.
    void OnPlay();
    /// Opens the more-apps link.
    void OnMoreApps();
    /// Opens the rate-us link.
    void RateUs();
    /// Quits the game.
    void Leave();
    /// Hides the exit question, if it is showing.
    void Stay();

protected:
    void start() override;
    void update() override;

private:
    bool exitShowing() const;
    void open(const std::string& link, const char* button);
};

} // namespace game
