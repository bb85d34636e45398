/*
 * Takes the player from the first scene to the next by way of a yes-or-no consent question.
 * `start` chooses between a later scene, a question still open and an answer already stored. Both
 * a stored and a fresh answer start the ads service before the scene change is scheduled.
 * `hintSince_` marks the start of that wait, and `update` shows the loading line from then on.
 */
#include "game/frontend/UserConsentManager.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/data/ProgressPrefs.h"
#include "kits/ads/AdsService.h"

namespace game {

namespace {

void setActive(const engine::Ref<engine::GameObject>& object, bool on) {
    if (engine::GameObject* o = object.get()) o->setActive(on);
}

constexpr const char* kLoadingText = "Loading the city";

} // namespace

bool UserConsentManager::inFirstScene() const {
    return engine::SceneManager::getActiveScene().buildIndex == 0;
}

void UserConsentManager::start() {
    setActive(closeButton, false);
    if (!inFirstScene()) {
        setActive(Background, false);
        setActive(PrivacyButton, true);
        setActive(TermsPanel, false);
        return;
    }
    setActive(PrivacyButton, false);
    // Nothing is scheduled on this path; the flow waits until a button calls `answer`.
    if (!ProgressPrefs::consentAsked()) {
        setActive(TermsPanel, true);
        setActive(answerButtons, true);
        return;
    }
    setActive(TermsPanel, false);
    userConsent = ProgressPrefs::userConsent();
    engine::Log::info(std::string("UserConsentManager: user consent is ") + (userConsent ? "true" : "false"));
    initialiseAds();
    // `LoadNextScene` adds its own 5 s, so the load comes 7 s after this line; after a fresh
    // answer it is 1 + 5 = 6 s.
    invoke("LoadNextScene", 2.0, [this] { LoadNextScene(); });
    hintSince_ = engine::Time::time();
}

void UserConsentManager::initialiseAds() {
    if (auto* ads = kits::ads::AdsService::instance()) ads->initialize(userConsent);
}

void UserConsentManager::answer(bool consent) {
    ProgressPrefs::recordConsent(consent);
    userConsent = consent;
    engine::Log::info(std::string("UserConsentManager: user consent is ") + (consent ? "true" : "false"));
    initialiseAds();
    setActive(TermsPanel, false);
    // An answer given in a later scene is recorded without causing a scene change.
    if (inFirstScene()) {
        invoke("LoadNextScene", 1.0, [this] { LoadNextScene(); });
        hintSince_ = engine::Time::time();
    }
}

void UserConsentManager::OnClickYes() {
    answer(true);
}

void UserConsentManager::OnClickNo() {
    answer(false);
}

void UserConsentManager::LoadNextScene() {
    invoke("Loading", 5.0, [this] { Loading(); });
}

void UserConsentManager::Loading() {
    engine::SceneManager::loadScene(engine::SceneManager::getActiveScene().buildIndex + 1);
}

void UserConsentManager::OnClickPrivacy() {
    // Hiding the answer buttons lets the text be read again without changing the stored consent.
    setActive(answerButtons, false);
    setActive(closeButton, true);
    setActive(TermsPanel, true);
}

void UserConsentManager::OnClickClosePrivacy() {
    setActive(TermsPanel, false);
    setActive(closeButton, false);
}

void UserConsentManager::update() {
    engine::ui::Text* hint = loadingHint.get();
    if (!hint) return;
    // The initial -1 means no wait has begun, so a wait that starts at time 0 still counts.
    const bool loading = hintSince_ >= 0;
    if (hint->gameObject()->activeSelf() != loading) hint->gameObject()->setActive(loading);
    if (!loading) return;
    // the dots keep moving while the scheduled calls run, so the wait never looks frozen
    const int dots = static_cast<int>(std::fmod(engine::Time::time() - hintSince_, 2.0) * 2.0);
    // The line cycles through one to four dots every 2 s: 1.3 s into the wait, 1.3 * 2 = 2.6 is
    // cut to 2, and adding one gives three dots.
    hint->setText(std::string(kLoadingText) + std::string(static_cast<std::size_t>(dots) + 1, '.'));
}

} // namespace game
