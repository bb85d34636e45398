#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui_framework/TextPlate.h"
#include "game/ui_framework/UiLook.h"

using namespace engine;
using game::UiLook;

// A HUD label's plate follows its text: it grows and shrinks with it from the side the text is aligned to,
// the text never wraps out of it, and it is gone while there is no text.
TEST(TextPlateTest, APlateFollowsItsTextFromTheAlignedSide) {
    engine::testing::TestWorld tw;
    ui::Canvas::setScreenSize({1280, 720});
    auto* hud = GameObject::create("GamePlayHud");
    hud->addComponent<ui::Canvas>();
    auto* holder = UiLook::element(hud, "status", {0.f, 1.f}, {300, 34}, {180, -70});
    auto* text =
        UiLook::label(holder, "statusText", "", game::TextStyles::ContentStyleA, ui::TextAnchor::MiddleLeft);
    game::TextPlate* plate = game::TextPlate::behind(text);
    const float left = ui::rectTransformOf(holder)->worldRect().x;
    tw.frames(1);
    EXPECT_FALSE(plate->plate->enabled()) << "no text, no plate";

    float lastWidth = 0;
    for (const char* line : {"ROBOT  90 / 100", "BIKE  80 / 120  ·  54 km/h  ·  112 m  ·  ALT 18 m"}) {
        SCOPED_TRACE(line);
        text->setText(line);
        tw.frames(1);
        EXPECT_TRUE(plate->plate->enabled());
        const ui::Rect r = ui::rectTransformOf(holder)->worldRect();
        EXPECT_NEAR(r.x, left, 0.5f) << "a left-aligned text grows to the right";
        EXPECT_GE(r.width, text->preferredSize().x);
        EXPECT_GT(r.width, lastWidth);
        EXPECT_EQ(text->horizontalOverflow(), ui::HorizontalWrap::Overflow);
        lastWidth = r.width;
    }
}
