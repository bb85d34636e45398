/*
 * Finds a message panel's labels and buttons among its child objects, wires the buttons once, and
 * turns a press into a yes or no answer. A press goes through the virtual okButtonPressed or
 * closeButtonPressed to answerAndHide, which calls the stored callback and then hidePanel. Hiding
 * drops the message's functions, so a callback serves one message.
 */
#include "game/ui_framework/ZUNUIMessage.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"

namespace game {

namespace {
std::string lower(std::string s) {
    // std::tolower is undefined for negative char values, hence the unsigned char parameter.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}
} // namespace

void ZUNUIMessage::firstFrameSetUp() {
    ZUNUIAnimator::firstFrameSetUp();
    for (auto* b : gameObject()->getComponentsInChildren<engine::ui::Button>(true)) {
        std::string n = lower(b->name());
        if (n == "ok")
            okButton = b;
        else if (n == "close")
            closeButton = b;
    }
    for (auto* t : gameObject()->getComponentsInChildren<engine::ui::Text>(true)) {
        // Label names must match exactly, unlike button names: an object "OK" is accepted as the
        // button but not as its label.
        const std::string& n = t->name();
        if (n == "heading")
            headingText = t;
        else if (n == "content")
            contentText = t;
        else if (n == "ok")
            okButtonText = t;
        else if (n == "close")
            closeButtonText = t;
    }
    Init();
}

void ZUNUIMessage::Init() {
    ZUNUIAnimator::Init();
    // Init can run again, and a second set of listeners would answer twice for one press.
    if (wired_) return;
    wired_ = true;
    engine::Ref<ZUNUIMessage> self(this);
    if (auto* ok = okButton.get())
        ok->onClick().addListener([self] {
            if (self) self->okButtonPressed();
        });
    if (auto* close = closeButton.get())
        close->onClick().addListener([self] {
            if (self) self->closeButtonPressed();
        });
}

void ZUNUIMessage::initMessageWithParameters(ZunValueFunc, int, std::optional<std::string>,
                                             std::optional<std::string>, int, ShowAnimationType animType,
                                             std::function<void()>, std::function<void()>,
                                             ZunAnswerFunc returnAction) {
    callBack = std::move(returnAction);
    showPanel(animType);
}

void ZUNUIMessage::answerAndHide(bool answer) {
    engine::Ref<ZUNUIMessage> self(this);
    // Calls a copy, since the callback may itself replace or clear callBack while it runs.
    if (auto cb = callBack) cb(answer);
    // The callback may have destroyed this panel, which self then shows.
    if (self) hidePanel();
}

void ZUNUIMessage::okButtonPressed() {
    answerAndHide(true);
}
void ZUNUIMessage::closeButtonPressed() {
    answerAndHide(false);
}

void ZUNUIMessage::hidePanel(std::function<void()> outFinishCallback) {
    ZUNUIAnimator::hidePanel(std::move(outFinishCallback));
    replaceVarFunc = nullptr;
    callBack = nullptr;
}

} // namespace game
