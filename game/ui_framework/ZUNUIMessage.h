#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui_framework/ZUNUIAnimator.h"

namespace game {

/// Kind of message panel, so that a busy panel's message can go to another free panel of the same kind.
enum class ZUNUIMessageType { panelMessage, edgeMessageWithButton, edgeMessage, onScreenMessage, none };

/// A live value for a message: called every frame while the message shows; none counts as empty text.
using ZunValueFunc = std::function<std::optional<std::string>()>;
/// The answer to a message: yes for its "ok" button, no for its "close" button.
using ZunAnswerFunc = std::function<void(bool)>;

/// A message panel's parts, found by object name ("heading", "content", "ok", "close"), and its buttons'
/// wiring. The texts are left to the derived panel.
class ZUNUIMessage : public ZUNUIAnimator {
public:
    /// Answer callback of the current message.
    ZunAnswerFunc callBack;
    /// Kind of panel.
    ZUNUIMessageType messageType = ZUNUIMessageType::panelMessage;
    /// A request of at most this priority may replace a message that is showing.
    int currentlyShowingMessagePriority = 0;
    /// Live-value function of the current message.
    ZunValueFunc replaceVarFunc;
    /// The text element named "heading".
    engine::Ref<engine::ui::Text> headingText;
    /// The text element named "content".
    engine::Ref<engine::ui::Text> contentText;
    /// The text element named "ok" (the ok button's label).
    engine::Ref<engine::ui::Text> okButtonText;
    /// The text element named "close" (the close button's label).
    engine::Ref<engine::ui::Text> closeButtonText;
    /// The button named "ok" in any letter case.
    engine::Ref<engine::ui::Button> okButton;
    /// The button named "close" in any letter case.
    engine::Ref<engine::ui::Button> closeButton;

    /// Puts a message on the panel and shows it. This version keeps the answer callback and shows the panel.
    virtual void initMessageWithParameters(
        ZunValueFunc getVarValue, int priority = 0, std::optional<std::string> headingStr = std::nullopt,
        std::optional<std::string> contentStr = std::nullopt, int autoTurnOffTime = -1,
        ShowAnimationType animType = ShowAnimationType::none, std::function<void()> tweenInComplete = nullptr,
        std::function<void()> tweenOutComplete = nullptr, ZunAnswerFunc returnAction = nullptr);
    /// The "ok" button: answers yes, then hides.
    virtual void okButtonPressed();
    /// The "close" button: answers no, then hides.
    virtual void closeButtonPressed();

    /// Computes the places, resets the panel, and wires the buttons.
    void Init() override;
    /// Hides the panel and forgets the message's functions (its texts stay while it slides out).
    void hidePanel(std::function<void()> outFinishCallback = nullptr) override;

protected:
    void firstFrameSetUp() override;
    /// Calls the answer callback (if any) with `answer`, then hides.
    void answerAndHide(bool answer);

    /// Heading template of the current message.
    std::optional<std::string> headingStringCopy = std::string();
    /// Content template of the current message.
    std::optional<std::string> contentStringCopy = std::string();
    /// Heading last displayed.
    std::string headingString;
    /// Content last displayed.
    std::string contentString;

private:
    bool wired_ = false;
};

} // namespace game
