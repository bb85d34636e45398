#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/ui_framework/ZUNUIPanel.h"

namespace game {

/// The one entry point for short on-screen messages. It sits on a screen-space canvas whose descendants
/// are message panels, registers them under their object names on its first frame, and hands each request
/// to the named panel (or, for fallback requests, to another idle panel of the same kind).
class ZunMessagingSystem : public engine::Behaviour {
public:
    /// The messaging component created most recently, or null when it is gone (requests are then dropped).
    static ZunMessagingSystem* Instance();

    /// The object this component sits on; the root of the panel search.
    engine::Ref<engine::GameObject> masterCanvas;
    /// A second canvas of panels searched with it (the short banners, drawn under the game's panels); it
    /// goes when this component goes.
    engine::Ref<engine::GameObject> bannerCanvas;
    /// Every registered panel under its object name, in registration order.
    std::vector<std::pair<std::string, engine::Ref<ZUNUIPanel>>> ZUNUIPanelDictionary;
    /// Time of the demonstration's start.
    std::chrono::system_clock::time_point timeStamp;

    /// Shows a message on the named panel if it is idle or its priority threshold allows it.
    /// `turnOffTime` is the display time in whole seconds (-1: until a button closes it); `actionCallBack`
    /// receives yes for "ok" and no for "close". `blockTouches` is accepted and has no effect.
    void showPanel(const std::string& messageObjectNameKey, ZunValueFunc replaceFunc,
                   std::optional<std::string> header, std::optional<std::string> content,
                   int turnOffTime = -1, ShowAnimationType animType = ShowAnimationType::none,
                   ZunAnswerFunc actionCallBack = nullptr, int priority = 0, bool blockTouches = false);
    /// Like `showPanel`, but a busy panel's message goes to another idle panel of the same type;
    /// answers whether a panel took it.
    bool showPanelWithFallBack(const std::string& messageObjectNameKey, ZunValueFunc replaceFunc,
                               std::optional<std::string> header, std::optional<std::string> content,
                               int turnOffTime = -1, ShowAnimationType animType = ShowAnimationType::none,
                               ZunAnswerFunc actionCallBack = nullptr, int priority = 0,
                               bool blockTouches = false);
    /// The panel a fallback request for `key` would use, or null.
    ZUNUIPanel* checkPanelAndReturnFallBack(const std::string& key);
    /// The first idle registered panel of a type, or null.
    ZUNUIPanel* getFreePanelOfType(ZUNUIMessageType typeOfPanelToGet);
    /// The panel registered under `key`, or null.
    ZUNUIPanel* registeredPanel(const std::string& key) const;

    /// Demonstration: three sample messages, then the `test` routine.
    void testFunc();
    /// Demonstration routine: every 0.5 s of game time, a floating sample and an offer countdown.
    engine::Routine test();

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    static void deliver(ZUNUIPanel& panel, ZunValueFunc replaceFunc, std::optional<std::string> header,
                        std::optional<std::string> content, int turnOffTime, ShowAnimationType animType,
                        ZunAnswerFunc actionCallBack, int priority);
};

} // namespace game
