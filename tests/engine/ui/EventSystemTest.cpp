/*
 * Sends taps and pointer events to the interface and checks which element reacts to them. The
 * fixture holds a canvas of 1000 x 500, so (500, 250) is its centre, where the buttons lie unless
 * a test places them elsewhere. Events are only queued at first; a frame has to run before their
 * effect can be read. Buttons report through an int that they count up on a click, and y grows
 * upwards.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiFixtures.h"

using namespace engine;
using namespace engine::ui;
using engine::testing::TestWorld;

namespace {

struct UiEvents : ::testing::Test {
    TestWorld tw;
    Canvas* canvas = uitest::makeCanvas("Canvas", {1000, 500});
    GameObject* root() { return canvas->gameObject(); }
    // Queues the tap and runs the frame that handles it, so callers can check the result right
    // away.
    void tap(glm::vec2 p) {
        UiSystem::queueTap(p);
        tw.frames(1);
    }
};

TEST_F(UiEvents, ATapClicksTheTopmostButtonOnly) {
    int below = 0, above = 0;
    uitest::makeButton(root(), "below", &below);
    uitest::makeButton(root(), "above", &above); // later sibling: drawn on top
    tap({500, 250});
    EXPECT_EQ(below, 0);
    EXPECT_EQ(above, 1);
    tap({10, 10}); // nothing there
    EXPECT_EQ(above, 1);
}

// Puts a cover over a button and taps through it. The number in a case is how many clicks the
// button below receives: 0 if the cover takes the press, 1 if it lets it through.
TEST_F(UiEvents, WhatTheTopmostElementDoesDecidesWhetherThePressGetsThrough) {
    struct Case {
        const char* what;
        std::function<void(GameObject* cover)> setUp;
        int expectedBelow;
    };
    const Case cases[] = {
        {"a plain image blocks", [](GameObject*) {}, 0},
        {"a non-interactable button blocks",
         [](GameObject* c) { c->addComponent<Button>()->setInteractable(false); }, 0},
        {"an image that is no raycast target lets it through",
         [](GameObject* c) { c->getComponent<Image>()->setRaycastTarget(false); }, 1},
        {"an invisible group lets it through",
         [](GameObject* c) { c->addComponent<CanvasGroup>()->setAlpha(0); }, 1},
        {"a group that does not block lets it through",
         [](GameObject* c) { c->addComponent<CanvasGroup>()->setBlocksRaycasts(false); }, 1},
        {"a half-transparent group blocks",
         [](GameObject* c) { c->addComponent<CanvasGroup>()->setAlpha(0.5f); }, 0},
        {"an inactive cover lets it through", [](GameObject* c) { c->setActive(false); }, 1},
    };
    for (const auto& c : cases) {
        int below = 0;
        auto* button = uitest::makeButton(root(), "below", &below);
        auto* cover = uitest::makeImage(root(), "cover", {0.5f, 0.5f}, {300, 300});
        // The cover is a plain image before this call, so the first case, which changes nothing,
        // shows what an untouched image does.
        c.setUp(cover->gameObject());
        tap({500, 250});
        EXPECT_EQ(below, c.expectedBelow) << c.what;
        // Both elements have to go before the next case, which taps the same point and would
        // otherwise meet the old cover.
        destroy(button->gameObject());
        destroy(cover->gameObject());
        tw.frames(1);
    }
}

// Calls press directly, without a pointer. After the first click come four refusals: the button
// itself not interactable, a group above it not interactable, the component disabled, and the
// object inactive. Each state is undone before the next is set, so every refusal has one cause,
// and the count stays at 1.
TEST_F(UiEvents, PressOnlyWorksOnInteractableActiveButtons) {
    int clicks = 0;
    auto* b = uitest::makeButton(root(), "b", &clicks);
    b->press();
    EXPECT_EQ(clicks, 1);
    b->setInteractable(false);
    b->press();
    b->setInteractable(true);
    // The group sits on the canvas object, so it acts on the button as an ancestor.
    auto* group = root()->addComponent<CanvasGroup>();
    group->setInteractable(false);
    b->press();
    group->setInteractable(true);
    b->setEnabled(false);
    b->press();
    b->setEnabled(true);
    b->gameObject()->setActive(false);
    b->press();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEvents, ReleasingElsewhereOrDraggingIsNoClick) {
    int clicks = 0;
    uitest::makeButton(root(), "b", &clicks);
    UiSystem::queuePointer({0, PointerPhase::Down, {500, 250}});
    // The release is far outside the button. Both events are handled in one frame, in the order
    // they were queued.
    UiSystem::queuePointer({0, PointerPhase::Up, {900, 450}});
    tw.frames(1);
    EXPECT_EQ(clicks, 0);
    // a touch and the mouse are separate pointers
    UiSystem::queuePointer({1, PointerPhase::Down, {500, 250}});
    // This pair falls between the press and the release of pointer 1. If presses were not kept
    // apart by pointer id, the release at (900, 450) would end the other press and the button
    // would miss its click.
    UiSystem::queuePointer({-1, PointerPhase::Down, {900, 450}});
    UiSystem::queuePointer({-1, PointerPhase::Up, {900, 450}});
    UiSystem::queuePointer({1, PointerPhase::Up, {500, 250}});
    tw.frames(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEvents, CanvasesWithAHigherSortingOrderAreOnTop) {
    int low = 0, high = 0;
    auto* front = uitest::makeCanvas("Front", {1000, 500});
    // The higher order decides, even though the button on the other canvas is created last.
    front->setSortingOrder(5);
    uitest::makeButton(front->gameObject(), "front", &high);
    uitest::makeButton(root(), "back", &low);
    tap({500, 250});
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 0);
}

TEST_F(UiEvents, FindButtonMatchesNamesAndPathsOfActiveInteractableButtons) {
    auto* panel = uitest::makeElement(root(), "panel");
    auto* ok = uitest::makeButton(panel, "ok", nullptr);
    auto* other = uitest::makeElement(root(), "other");
    auto* ok2 = uitest::makeButton(other, "ok", nullptr);
    // Two buttons share this name. A bare name gives the first one that can be pressed, while a
    // full path tells them apart, with or without a leading slash.
    EXPECT_EQ(findButton("ok"), ok);
    EXPECT_EQ(findButton("Canvas/other/ok"), ok2);
    EXPECT_EQ(findButton("/Canvas/panel/ok"), ok);
    EXPECT_EQ(findButton("panel/ok"), nullptr); // paths start at a root
    ok->setInteractable(false);
    // A button that is not interactable is passed over and the search goes on to the next match.
    // Once the parent of that one is inactive too, nothing is left to find.
    EXPECT_EQ(findButton("ok"), ok2);
    other->setActive(false);
    EXPECT_EQ(findButton("ok"), nullptr);
    EXPECT_EQ(findButton("missing"), nullptr);
}

TEST_F(UiEvents, AListenerThatDestroysItsButtonEndsThePressSafely) {
    int after = 0;
    auto* b = uitest::makeButton(root(), "b", nullptr);
    // Added first, so the button is already being destroyed when the second listener's turn comes.
    // A press must therefore not depend on its button to reach the remaining listeners.
    b->onClick().addListener([b] { destroy(b->gameObject()); });
    b->onClick().addListener([&] { ++after; });
    tap({500, 250});
    EXPECT_EQ(after, 1); // listeners of one press all run
    // The button is gone by now, so this tap finds nothing to click.
    tap({500, 250});
    EXPECT_EQ(after, 1);
}

TEST_F(UiEvents, DraggingAScrollListMovesItsContentWithinBounds) {
    auto* view = uitest::makeImage(root(), "view", {0.5f, 0.5f}, {200, 200});
    auto* scroll = view->gameObject()->addComponent<ScrollRect>();
    // The content is 600 tall in a view of 200, which leaves 400 to scroll. With its pivot and
    // anchor at the top, position 0 lines up the two upper edges.
    auto* content = uitest::makeElement(view->gameObject(), "content", {0.5f, 1}, {200, 600});
    rectTransformOf(content)->setPivot({0.5f, 1});
    rectTransformOf(content)->setAnchoredPosition({0, 0});
    scroll->setContent(rectTransformOf(content));
    int clicks = 0;
    // The view reaches from 150 to 350 in height, so this item covers 300 to 350 and the press at
    // 320 lands on it.
    uitest::makeButton(content, "item", &clicks, {0.5f, 1}, {200, 50}, {0, -25});
    tw.frames(1);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f); // top shown
    int changes = 0;
    auto sub = scroll->onValueChanged.subscribe([&](glm::vec2) { ++changes; });

    // drag up by 200 pixels from the button: the list scrolls, the button is not clicked
    UiSystem::queuePointer({0, PointerPhase::Down, {500, 320}});
    UiSystem::queuePointer({0, PointerPhase::Move, {500, 420}});
    UiSystem::queuePointer({0, PointerPhase::Move, {500, 520}});
    UiSystem::queuePointer({0, PointerPhase::Up, {500, 520}});
    tw.frames(1);
    EXPECT_EQ(clicks, 0);
    // A drag of 200 out of 400 takes the position from 1 to 0.5.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-3f);
    // The two moves were handled in one frame and give a single notice.
    EXPECT_EQ(changes, 1);
    tw.frames(1);
    EXPECT_EQ(changes, 1); // one notice per change

    scroll->setVerticalNormalizedPosition(-3); // clamped: bottom shown
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);
    // The lower edge of the content meets that of the view, at 250 - 100 = 150.
    EXPECT_NEAR(rectTransformOf(content)->worldRect().y, 150, 1e-3f);
}

TEST_F(UiEvents, SliderValuesClampRoundAndNotifyOnChange) {
    auto* bar = uitest::makeImage(root(), "bar", {0.5f, 0.5f}, {200, 20});
    auto* slider = bar->gameObject()->addComponent<Slider>();
    auto* fill = uitest::makeElement(bar->gameObject(), "fill");
    rectTransformOf(fill)->stretch();
    slider->setFillRect(rectTransformOf(fill));
    slider->setRange(0, 10);
    std::vector<float> seen;
    auto sub = slider->onValueChanged.subscribe([&](float v) { seen.push_back(v); });
    // 12 is clamped to 10 and reported. Setting it again changes nothing and gives no notice, and
    // neither does switching to whole numbers, since 10 is whole already. Later 2.6 is rounded to
    // 3 before it is reported.
    slider->setValue(12);
    slider->setValue(12);
    slider->setWholeNumbers(true);
    slider->setValue(2.6f);
    EXPECT_EQ(seen, (std::vector<float>{10, 3}));
    // A value of 3 in a range of 10 fills three tenths of the 200 wide bar.
    EXPECT_NEAR(rectTransformOf(fill)->worldRect().width, 60, 1e-3f);
    UiSystem::queueTap({440, 250}); // a fifth along the bar
    tw.frames(1);
    EXPECT_EQ(slider->value(), 2);
    // The bar reaches from 400 to 600, so 550 is three quarters along it: 7.5, rounded to 8.
    UiSystem::queueTap({550, 250});
    tw.frames(1);
    EXPECT_EQ(slider->value(), 8);
}

} // namespace
