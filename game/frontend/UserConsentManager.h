#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
} // namespace engine

namespace game {

/// Asks the player once, on the terms and privacy panel of the first scene, whether ads may be
/// personalised; hands the answer to the ads service when it starts it, then loads the next scene.
/// Placed in a later scene it only offers the privacy button, which shows the same text again, read-only.
class UserConsentManager : public engine::Behaviour {
public:
    /// Preference: 1 once the player has answered.
    static constexpr std::string_view kTermsShownKey = "TermsShown";
    /// Preference: 1 for yes, 0 for no.
    static constexpr std::string_view kUserConsentKey = "userConsent";

    /// The consent panel with the terms text and the yes and no buttons.
    engine::Ref<engine::GameObject> TermsPanel;
    /// The button that shows the terms again in later scenes.
    engine::Ref<engine::GameObject> PrivacyButton;
    /// The backdrop of the first scene, hidden in later ones.
    engine::Ref<engine::GameObject> Background;
    /// The yes and no buttons of the panel, hidden while the text is shown read-only.
    engine::Ref<engine::GameObject> answerButtons;
    /// The close button of the read-only text.
    engine::Ref<engine::GameObject> closeButton;
    /// The line that says the game is loading while the next scene is on its way.
    engine::Ref<engine::ui::Text> loadingHint;
    /// The consent in force.
    bool userConsent = false;

    /// The panel's "yes": records consent, starts the ads service with it and moves on.
    void OnClickYes();
    /// The panel's "no": records the refusal, starts the ads service without consent and moves on.
    void OnClickNo();
    /// Scheduled after an answer: schedules `Loading` 5 s later.
    void LoadNextScene();
    /// Scheduled: loads the scene after the active one in the build list.
    void Loading();
    /// The privacy button: shows the terms panel read-only.
    void OnClickPrivacy();
    /// The read-only panel's close button.
    void OnClickClosePrivacy();

protected:
    void start() override;
    void update() override;

private:
    void answer(bool consent);
    void initialiseAds();
    bool inFirstScene() const;
    double hintSince_ = -1;
};

} // namespace game
