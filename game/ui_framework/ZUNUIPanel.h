#pragma once
#include "engine/core/Routine.h"
#include "game/ui_framework/ZUNUIMessage.h"

namespace game {

/// The message panel that the messaging system fills: it keeps the message's templates, shows them every
/// frame with the live value in place of each "%=" marker, and turns itself off after the display time.
class ZUNUIPanel : public ZUNUIMessage {
public:
    /// Stores the message, shows the panel and (for a display time other than -1) restarts the countdown.
    void initMessageWithParameters(
        ZunValueFunc getVarValue, int priority = 0, std::optional<std::string> headingStr = std::nullopt,
        std::optional<std::string> contentStr = std::nullopt, int autoTurnOffTime = -1,
        ShowAnimationType animType = ShowAnimationType::none, std::function<void()> tweenInComplete = nullptr,
        std::function<void()> tweenOutComplete = nullptr, ZunAnswerFunc returnAction = nullptr) override;
    void okButtonPressed() override;
    void closeButtonPressed() override;
    /// Waits `delay` seconds of game time, then hides the panel (a delay of 0 or less: on the next frame).
    engine::Routine turnOffWithTime(int delay);

    /// Heading last displayed.
    const std::string& displayedHeading() const { return headingString; }
    /// Content last displayed.
    const std::string& displayedContent() const { return contentString; }

protected:
    /// Refreshes the displayed texts.
    void update() override;

private:
    engine::RoutineHandle turnOff_;
};

/// Replaces every "%=" in `text` by `value`.
std::string replaceLiveValueMarker(const std::string& text, const std::string& value);

} // namespace game
