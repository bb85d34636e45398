/*
 * Shows a strip at the bottom of the screen with the pending-save message and, beneath it, store
 * notices one after another. build() makes the canvas once and keeps it across scene loads, and
 * awake() registers the instance that build() looks for. update() composes the text each frame,
 * while show() touches the widgets only when it differs. On quitting, the result of the last save
 * attempt takes the place of the pending message.
 */
#include "game/services/SaveStatusNotice.h"

#include "engine/core/ClassWide.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/PendingSaves.h"
#include "engine/platform/StoreNotices.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace ui = engine::ui;

namespace {

constexpr float kLineHeight = 28; // one line of the strip, in reference pixels

} // namespace

engine::GameObject* SaveStatusNotice::build() {
    if (auto* existing = instance()) {
        return existing->gameObject();
    }
    auto* root = engine::GameObject::create(kCanvasName);
    auto* canvas = root->addComponent<ui::Canvas>();
    canvas->setScaleMode(ui::CanvasScaleMode::ScaleWithScreenSize);
    canvas->setReferenceResolution({1280, 720});
    canvas->setMatchWidthOrHeight(0.5f);
    canvas->setSortingOrder(kSortingOrder);

    // A thin strip on the bottom edge, below the menus' bottom bars and clear of the top bars.
    auto* panel = engine::GameObject::create("saveStatusPanel");
    panel->transform()->setParent(root->transform(), false);
    // Anchored at the bottom centre and raised by half its height, 14 of 28, so that its lower
    // edge sits on the screen's edge.
    ui::rectTransformOf(panel)->place({0.5f, 0.f}, {1280, kLineHeight}, {0, kLineHeight / 2});
    auto* background = panel->addComponent<ui::Image>();
    background->setColor(ui::rgba8(120, 16, 16, 225));
    // Neither the strip nor its label takes pointer hits, so controls beneath them still get their
    // clicks.
    background->setRaycastTarget(false);

    auto* label = engine::GameObject::create("saveStatusText");
    label->transform()->setParent(panel->transform(), false);
    ui::rectTransformOf(label)->stretch(16, 2, 16, 2);
    auto* text = label->addComponent<ui::Text>();
    text->setFontSize(19);
    text->setColor(ui::rgba8(255, 255, 255));
    text->setAlignment(ui::TextAnchor::MiddleCenter);
    text->setRaycastTarget(false);

    auto* notice = root->addComponent<SaveStatusNotice>();
    notice->saveStatusPanel = panel;
    notice->saveStatusText = text;
    // Hidden from the start, because show() does nothing until the text changes.
    panel->setActive(false);
    engine::dontDestroyOnLoad(root);
    return root;
}

SaveStatusNotice* SaveStatusNotice::instance() {
    return engine::classWideInstance<SaveStatusNotice>().get();
}

void SaveStatusNotice::awake() {
    engine::classWideInstance<SaveStatusNotice>() = this;
}

void SaveStatusNotice::update() {
    // Unscaled time lets a notice run out even while game time is stopped.
    const double now = engine::Time::unscaledTime();
    // Expiry comes before the pick below, so the next waiting notice can take over in the same
    // frame.
    if (!notice_.empty() && now >= noticeUntil_) {
        notice_.clear();
    }
    if (notice_.empty()) {
        auto waiting = engine::StoreNotices::waiting();
        if (!waiting.empty()) {
            // One at a time, each for its own few seconds.
            notice_ = waiting.front();
            // Taking empties the queue, so all but the first go back in the same order: of A, B
            // and C, A is shown while B and C wait.
            auto rest = engine::StoreNotices::take();
            for (std::size_t i = 1; i < rest.size(); ++i) {
                engine::StoreNotices::add(rest[i]);
            }
            noticeUntil_ = now + noticeSeconds;
        }
    }
    std::string text = closingText_.empty() ? engine::PendingSaves::message() : closingText_;
    if (!notice_.empty()) {
        text = text.empty() ? notice_ : text + "\n" + notice_;
    }
    show(text);
}

void SaveStatusNotice::onApplicationQuit() {
    // The last chance: what is still unsaved is tried once more, and what stays unsaved is said.
    closingText_ = engine::PendingSaves::flushBeforeClose();
    // With nothing left to report, passing `shown_` leaves the strip as it is.
    show(closingText_.empty() ? shown_ : closingText_);
}

void SaveStatusNotice::show(const std::string& text) {
    if (text == shown_) {
        return;
    }
    shown_ = text;
    if (auto* label = saveStatusText.get()) {
        label->setText(text);
    }
    if (auto* panel = saveStatusPanel.get()) {
        // Two lines need a taller strip.
        const float height = text.find('\n') != std::string::npos ? 2 * kLineHeight : kLineHeight;
        // A message joined with a notice gives a height of 56 and a centre at 28, so the strip
        // grows upward from the same bottom edge.
        ui::rectTransformOf(panel)->place({0.5f, 0.f}, {1280, height}, {0, height / 2});
        panel->setActive(!text.empty());
    }
}

} // namespace game
