/*
 * Checks how text labels take font, size, colour, shadow and outline from a shared list of styles.
 * The fixture fills a manager with the default styles, and the label tests name a style on an
 * inactive label and then activate it, since activation is what applies the style.
 */
#include <gtest/gtest.h>

#include "engine/testing/TestWorld.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Shadow.h"
#include "game/frontend/GameUIStyleManager.h"
#include "game/frontend/StyleApplier.h"
#include "tests/engine/ui/UiFixtures.h"

using namespace engine;
using namespace game;
using engine::testing::TestWorld;

namespace {

struct UiStyles : ::testing::Test {
    // Declared first because members are built in order: the manager and the canvas below are
    // created inside this world.
    TestWorld tw;
    GameUIStyleManager* manager = [] {
        auto* m = GameObject::create("GameUIStyleManager")->addComponent<GameUIStyleManager>();
        m->styles = GameUIStyleManager::defaultStyles();
        return m;
    }();
    ui::Canvas* canvas = uitest::makeCanvas();
    // a label that gets its style when enabled
    ui::Text* label(TextStyles style, bool active = false) {
        auto* t = uitest::makeText(canvas->gameObject(), "label", "text");
        // Switched off before the applier is added, so that myStyle is already set when the label
        // is first enabled.
        t->gameObject()->setActive(false);
        t->gameObject()->addComponent<StyleApplier>()->myStyle = style;
        if (active) t->gameObject()->setActive(true);
        return t;
    }
};

TEST_F(UiStyles, TheRegistryHoldsTheNineStylesInOrder) {
    ASSERT_EQ(manager->styles.size(), 9u);
    EXPECT_EQ(GameUIStyleManager::Instance(), manager);
    auto s = manager->GetStyle(TextStyles::ButtonStyleB);
    ASSERT_TRUE(s);
    // The enum value serves as the index into the list: ButtonStyleB finds entry 7.
    EXPECT_EQ(s->fontSize, manager->styles[7].fontSize);
}

TEST_F(UiStyles, EnablingALabelAppliesItsStyleEveryTime) {
    auto* t = label(TextStyles::HeadingStyleA, true);
    const Style& s = manager->styles[0];
    EXPECT_EQ(t->fontSize(), s.fontSize);
    EXPECT_EQ(t->color(), s.fontColor);
    EXPECT_EQ(t->font(), s.font);
    ASSERT_NE(t->gameObject()->getComponent<ui::Shadow>(), nullptr);
    EXPECT_EQ(t->gameObject()->getComponent<ui::Shadow>()->effectColor, s.shadowColor);
    ASSERT_NE(t->gameObject()->getComponent<ui::Outline>(), nullptr);
    // Red stands in for a change made in play; enabling the label again must overwrite it.
    t->setColor({1, 0, 0, 1});
    t->gameObject()->setActive(false);
    t->gameObject()->setActive(true);
    EXPECT_EQ(t->color(), s.fontColor);
    EXPECT_EQ(t->gameObject()->getComponents<ui::Shadow>().size(), 1u); // reused, not added again
}

TEST_F(UiStyles, EffectsAlreadyThereStayWhenTheStyleHasThemOff) {
    auto* t = uitest::makeText(canvas->gameObject(), "label", "text");
    t->gameObject()->setActive(false);
    // ButtonStyleB has both effects off: the outline added by hand stays, and no shadow is
    // created.
    t->gameObject()->addComponent<ui::Outline>();
    t->gameObject()->addComponent<StyleApplier>()->myStyle = TextStyles::ButtonStyleB;
    t->gameObject()->setActive(true);
    EXPECT_NE(t->gameObject()->getComponent<ui::Outline>(), nullptr);
    EXPECT_EQ(t->gameObject()->getComponent<ui::Shadow>(), nullptr);
}

TEST_F(UiStyles, AStyleBeyondTheRegistryIsLoggedAndTheLabelKeepsItsLook) {
    // Six entries leave indices 0 to 5, and ButtonStyleA lies past them.
    manager->styles.resize(6);
    auto* t = uitest::makeText(canvas->gameObject(), "label", "text");
    t->setFontSize(17);
    t->gameObject()->setActive(false);
    t->gameObject()->addComponent<StyleApplier>()->myStyle = TextStyles::ButtonStyleA;
    t->gameObject()->setActive(true);
    EXPECT_TRUE(tw.log().contains("1988 : Style With Enum ButtonStyleANot Found , Array out of bounds"));
    EXPECT_EQ(t->fontSize(), 17);
}

} // namespace
