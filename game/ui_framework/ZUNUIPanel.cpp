/*
 * Holds a message's templates and live-value function, and rebuilds the label texts from them on
 * each update while the panel slides in or shows. A request stores its data first and then shows
 * the panel, so the first refresh already sees the new message. An optional countdown routine ends
 * in hidePanel, which gives no answer to the callback.
 */
#include "game/ui_framework/ZUNUIPanel.h"

namespace game {

// Copies the text between markers and puts the value in place of each one. For "Lucky Number %="
// and "3", the marker is found at 13, the search resumes at 15, and the result is "Lucky Number
// 3". Inserted values are not searched again, so a value containing "%=" cannot loop.
std::string replaceLiveValueMarker(const std::string& text, const std::string& value) {
    static constexpr std::string_view marker = "%=";
    std::string out;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(marker, from)) != std::string::npos; from = at + marker.size()) {
        out.append(text, from, at - from);
        out += value;
    }
    out.append(text, from, std::string::npos);
    return out;
}

void ZUNUIPanel::initMessageWithParameters(ZunValueFunc getVarValue, int,
                                           std::optional<std::string> headingStr,
                                           std::optional<std::string> contentStr, int autoTurnOffTime,
                                           ShowAnimationType animType, std::function<void()>,
                                           std::function<void()>, ZunAnswerFunc returnAction) {
    replaceVarFunc = std::move(getVarValue);
    headingStringCopy = std::move(headingStr);
    contentStringCopy = std::move(contentStr);
    callBack = std::move(returnAction);
    showPanel(animType);
    if (autoTurnOffTime != -1) {
        // Without this, the previous message's countdown would hide the new message too early.
        stopRoutine(turnOff_);
        turnOff_ = startRoutine(turnOffWithTime(autoTurnOffTime));
    }
}

engine::Routine ZUNUIPanel::turnOffWithTime(int delay) {
    if (delay > 0)
        co_await engine::waitSeconds(delay);
    else
        co_await engine::nextFrame();
    hidePanel();
}

void ZUNUIPanel::okButtonPressed() {
    answerAndHide(true);
}
void ZUNUIPanel::closeButtonPressed() {
    answerAndHide(false);
}

void ZUNUIPanel::update() {
    std::string value;
    if (replaceVarFunc)
        if (auto v = replaceVarFunc()) value = std::move(*v);
    // In other states the labels keep their last text, so it stays readable while the panel slides
    // out.
    if (messageState != ZUNMessageState::animatingIn && messageState != ZUNMessageState::showing) return;
    // A missing template leaves the label untouched, whereas an empty one clears it.
    if (headingStringCopy && headingText) {
        headingString = replaceLiveValueMarker(*headingStringCopy, value);
        headingText->setText(headingString);
    }
    if (contentStringCopy && contentText) {
        contentString = replaceLiveValueMarker(*contentStringCopy, value);
        contentText->setText(contentString);
    }
}

} // namespace game
