/*
 * Takes the consent screen through a first start, later starts and a later scene, checking what is
 * stored, what the ads service learns and when the next scene loads. An answer goes from a click
 * method to PlayerPrefs and the ads service; restart() then begins the game again with that answer
 * stored. Both scenes use the same builder, which fills one shared set of pointers, so parts()
 * refers to the scene built last.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Text.h"
#include "game/frontend/UserConsentManager.h"
#include "tests/kits/ads/AdsTestSupport.h"

using namespace engine;
using game::UserConsentManager;
using kits::ads::AdOperation;
using kits::ads::AdsService;

namespace {

// The consent scene's parts: panel, backdrop, privacy button, loading hint and their manager.
struct ConsentParts {
    UserConsentManager* manager = nullptr;
    GameObject* panel = nullptr;
    GameObject* background = nullptr;
    GameObject* privacy = nullptr;
    GameObject* answers = nullptr;
    GameObject* close = nullptr;
};

// Shared through a static because the scene builder is a plain function without access to the
// fixture. Loading a scene overwrites all the pointers, so fetch them again after a load instead
// of keeping them.
ConsentParts& parts() {
    static ConsentParts p;
    return p;
}

void buildConsent() {
    ConsentParts& p = parts();
    p.manager = GameObject::create("UserConsentManager")->addComponent<UserConsentManager>();
    p.panel = GameObject::create("TermsPanel");
    p.background = GameObject::create("Background");
    p.privacy = GameObject::create("PrivacyButton");
    p.answers = GameObject::create("answerButtons");
    p.answers->transform()->setParent(p.panel->transform(), false);
    p.close = GameObject::create("close");
    p.close->transform()->setParent(p.panel->transform(), false);
    // The panel and the privacy button start hidden, so finding one active means the manager
    // showed it. The background starts visible, so finding it inactive means the manager hid it.
    p.panel->setActive(false);
    p.privacy->setActive(false);
    p.manager->TermsPanel = p.panel;
    p.manager->Background = p.background;
    p.manager->PrivacyButton = p.privacy;
    p.manager->answerButtons = p.answers;
    p.manager->closeButton = p.close;
    auto* hint = GameObject::create("loadingHint");
    p.manager->loadingHint = hint->addComponent<ui::Text>();
}

struct ConsentTest : ::testing::Test {
    engine::testing::TestWorld tw;
    AdsService* ads = nullptr;

    ConsentTest() { start(); }
    // A start of the game: the ads service, not yet initialised, and the consent scene.
    void start() {
        // Placed uninitialised so that isInitialized() turning true can be put down to the consent
        // manager.
        ads = adstest::place(adstest::config(), false);
        SceneManager::registerScene("Consent", buildConsent);
        SceneManager::registerScene("MainMenu", buildConsent); // a later scene with the same component
        SceneManager::setBuildList({"Consent", "MainMenu"});
        SceneManager::loadSceneNow("Consent");
        tw.frames(1);
    }
    void restart() {
        tw.restart();
        start();
    }
    std::string scene() const { return SceneManager::getActiveScene().name; }
};

} // namespace

TEST_F(ConsentTest, FirstStartWaitsForTheAnswerThenMovesOnSixSecondsLater) {
    EXPECT_TRUE(parts().panel->activeSelf());
    EXPECT_TRUE(parts().answers->activeSelf());
    EXPECT_FALSE(parts().privacy->activeSelf());
    // Far longer than the six and seven second waits, so no timer can be running before the
    // answer.
    tw.advance(30);
    EXPECT_EQ(scene(), "Consent") << "the panel waits for the player";
    EXPECT_FALSE(ads->isInitialized());

    parts().manager->OnClickNo();
    // The default of -1 tells a stored "no", which is 0, from a key that was never written.
    EXPECT_EQ(PlayerPrefs::getInt("userConsent", -1), 0);
    EXPECT_EQ(PlayerPrefs::getInt("TermsShown", -1), 1);
    EXPECT_TRUE(ads->isInitialized());
    EXPECT_FALSE(ads->isPersonalized());
    EXPECT_FALSE(parts().panel->activeSelf());
    tw.frames(1);
    EXPECT_TRUE(parts().manager->loadingHint->gameObject()->activeSelf()) << "the wait says it is loading";
    // Together with the frame above this stops just short of six seconds; the next 0.2 s goes past
    // it.
    tw.advance(5.88);
    EXPECT_EQ(scene(), "Consent");
    tw.advance(0.2);
    EXPECT_EQ(scene(), "MainMenu");
}

TEST_F(ConsentTest, LaterStartsSkipThePanelAndMoveOnAfterSevenSecondsWithTheStoredAnswer) {
    struct Case {
        bool yes;
    };
    // The second case clicks yes on a service that already took the stored no, so only the
    // preference changes. The restart then places a fresh service, which receives the yes.
    for (Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.yes ? "yes" : "no");
        c.yes ? parts().manager->OnClickYes() : parts().manager->OnClickNo();
        restart();
        EXPECT_FALSE(parts().panel->activeSelf());
        EXPECT_TRUE(ads->isInitialized());
        EXPECT_EQ(ads->isPersonalized(), c.yes);
        EXPECT_TRUE(tw.log().containsFragment(std::string("user consent is ") + (c.yes ? "true" : "false")));
        // start() has already run one frame, so this ends just under seven seconds and the next
        // 0.2 s crosses the limit.
        tw.advance(6.9);
        EXPECT_EQ(scene(), "Consent");
        tw.advance(0.2);
        EXPECT_EQ(scene(), "MainMenu");
        restart(); // back to a consent scene that has seen an answer, for the next case
    }
}

TEST_F(ConsentTest, InALaterSceneOnlyThePrivacyButtonShowsAndNothingLoads) {
    parts().manager->OnClickYes();
    // Passes the six second wait. The load rebuilds the parts, so from here on parts() means those
    // of MainMenu.
    tw.advance(6.1);
    ASSERT_EQ(scene(), "MainMenu");
    tw.frames(1);
    EXPECT_FALSE(parts().background->activeSelf());
    EXPECT_TRUE(parts().privacy->activeSelf());
    EXPECT_FALSE(parts().panel->activeSelf());

    // the privacy button shows the same text read-only
    parts().manager->OnClickPrivacy();
    EXPECT_TRUE(parts().panel->activeSelf());
    EXPECT_FALSE(parts().answers->activeSelf());
    EXPECT_TRUE(parts().close->activeSelf());
    parts().manager->OnClickClosePrivacy();
    EXPECT_FALSE(parts().panel->activeSelf());

    // an answer given here is recorded and handed to the service, and no scene is loaded
    parts().manager->OnClickNo();
    EXPECT_EQ(PlayerPrefs::getInt("userConsent", -1), 0);
    // The one call is from the yes given in the first scene; this no changes the stored preference
    // without a second initialisation.
    EXPECT_EQ(ads->count(AdOperation::Initialize), 1) << "the service takes its first answer only";
    tw.advance(10);
    EXPECT_EQ(scene(), "MainMenu");
}
