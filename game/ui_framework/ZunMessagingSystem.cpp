/*
 * Routes message requests to panels by object name. The start step fills one ordered list from
 * this object's descendants and then from the separate banner canvas, and requests look panels up
 * there, so a request made before it finds nothing. A plain request goes to the named panel and
 * may replace what it shows, depending on priority; a fallback request looks for an idle panel
 * instead. Both end in the same delivery step, which hands the text, live value source and answer
 * callback to the panel.
 */
#include "game/ui_framework/ZunMessagingSystem.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "engine/core/ClassWide.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace game {

namespace {
// Built on the first call, so it does not depend on the order in which static objects of different
// source files are initialised.
engine::ClassWide<engine::Ref<ZunMessagingSystem>>& instance() {
    static engine::ClassWide<engine::Ref<ZunMessagingSystem>> value;
    return value;
}
} // namespace

ZunMessagingSystem* ZunMessagingSystem::Instance() {
    return instance()->get();
}

void ZunMessagingSystem::awake() {
    // A later messaging component takes over from an earlier one, so after a scene change requests
    // go to the newest canvas.
    instance() = engine::Ref<ZunMessagingSystem>(this);
}

void ZunMessagingSystem::start() {
    masterCanvas = gameObject();
    std::vector<ZUNUIPanel*> panels = gameObject()->getComponentsInChildren<ZUNUIPanel>(true);
    if (auto* banners = bannerCanvas.get()) {
        const auto more = banners->getComponentsInChildren<ZUNUIPanel>(true);
        // Appended after the main canvas's panels, so registration order, which decides both name
        // clashes and the choice of a free panel, puts the main canvas first.
        panels.insert(panels.end(), more.begin(), more.end());
    }
    for (ZUNUIPanel* panel : panels) {
        const std::string& key = panel->name();
        // Names must be unique across both canvases, because requests carry nothing but the name.
        // On a clash the panel registered first keeps it.
        if (std::any_of(ZUNUIPanelDictionary.begin(), ZUNUIPanelDictionary.end(),
                        [&](const auto& e) { return e.first == key; })) {
            engine::Log::error("ZunMessagingSystem: a second panel named \"" + key +
                               "\" under one canvas; it and the panels after it are not registered");
            break;
        }
        ZUNUIPanelDictionary.emplace_back(key, engine::Ref<ZUNUIPanel>(panel));
    }
}

void ZunMessagingSystem::onDestroy() {
    // The banner canvas is a root object of its own, so destroying this object would not take it
    // along.
    if (auto* banners = bannerCanvas.get()) engine::destroy(banners);
}

ZUNUIPanel* ZunMessagingSystem::registeredPanel(const std::string& key) const {
    for (const auto& [name, panel] : ZUNUIPanelDictionary)
        if (name == key) return panel.get(); // a destroyed panel reads as none
    return nullptr;
}

void ZunMessagingSystem::deliver(ZUNUIPanel& panel, ZunValueFunc replaceFunc,
                                 std::optional<std::string> header, std::optional<std::string> content,
                                 int turnOffTime, ShowAnimationType animType, ZunAnswerFunc actionCallBack,
                                 int priority) {
    // A lower number is more urgent, and equal numbers replace each other. While a message of
    // priority 2 shows, a request with 1 or 2 takes the panel and one with 3 is dropped without
    // notice.
    if (panel.messageState == ZUNMessageState::idle || panel.currentlyShowingMessagePriority >= priority)
        panel.initMessageWithParameters(std::move(replaceFunc), priority, std::move(header),
                                        std::move(content), turnOffTime, animType, nullptr, nullptr,
                                        std::move(actionCallBack));
}

void ZunMessagingSystem::showPanel(const std::string& messageObjectNameKey, ZunValueFunc replaceFunc,
                                   std::optional<std::string> header, std::optional<std::string> content,
                                   int turnOffTime, ShowAnimationType animType, ZunAnswerFunc actionCallBack,
                                   int priority, bool /*blockTouches*/) {
    ZUNUIPanel* panel = registeredPanel(messageObjectNameKey);
    // An unknown name or a destroyed panel drops the request silently; callers that need to know
    // the outcome use showPanelWithFallBack.
    if (!panel) return;
    deliver(*panel, std::move(replaceFunc), std::move(header), std::move(content), turnOffTime, animType,
            std::move(actionCallBack), priority);
}

bool ZunMessagingSystem::showPanelWithFallBack(const std::string& messageObjectNameKey,
                                               ZunValueFunc replaceFunc, std::optional<std::string> header,
                                               std::optional<std::string> content, int turnOffTime,
                                               ShowAnimationType animType, ZunAnswerFunc actionCallBack,
                                               int priority, bool /*blockTouches*/) {
    // The panel that comes back is idle, so deliver accepts the message whatever its priority;
    // here the number matters just to later requests for that panel.
    ZUNUIPanel* panel = checkPanelAndReturnFallBack(messageObjectNameKey);
    if (!panel) return false;
    deliver(*panel, std::move(replaceFunc), std::move(header), std::move(content), turnOffTime, animType,
            std::move(actionCallBack), priority);
    return true;
}

ZUNUIPanel* ZunMessagingSystem::checkPanelAndReturnFallBack(const std::string& key) {
    ZUNUIPanel* panel = registeredPanel(key);
    if (!panel) return nullptr;
    if (panel->messageState == ZUNMessageState::idle) return panel;
    // The busy panel is not interrupted, even by a more urgent message. For a busy
    // "Panel_FloatingMessage" the search covers the other onScreenMessage panels, such as
    // "OnScreenMessageMid", and gives null if all are busy.
    return getFreePanelOfType(panel->messageType);
}

ZUNUIPanel* ZunMessagingSystem::getFreePanelOfType(ZUNUIMessageType typeOfPanelToGet) {
    for (const auto& [name, ref] : ZUNUIPanelDictionary) {
        ZUNUIPanel* panel = ref.get();
        if (panel && panel->messageType == typeOfPanelToGet && panel->messageState == ZUNMessageState::idle)
            return panel;
    }
    return nullptr;
}

void ZunMessagingSystem::testFunc() {
    showPanel(
        "Panel_Ok_Cross",
        [] {
            std::time_t now = std::time(nullptr);
            char buf[16];
            std::strftime(buf, sizeof buf, "%H:%M:%S", std::localtime(&now));
            return std::optional<std::string>(buf);
        },
        "Time Left %=", std::nullopt);
    showPanel("Panel_SideMessageLeftMiddle", nullptr, "Kill 10 Enemies", std::nullopt, 3);
    showPanel(
        "Panel_SideMessageRightMiddle",
        [] { return std::optional<std::string>(std::to_string(engine::Random::range(0, 5))); },
        "Lucky Number %=", std::nullopt, 5);
    // Set before the routine starts, since the offer text in test() counts its seconds from this
    // moment.
    timeStamp = std::chrono::system_clock::now();
    startRoutine(test());
}

engine::Routine ZunMessagingSystem::test() {
    for (;;) {
        co_await engine::waitSeconds(0.5);
        // The message stays up for a second but is requested every half second, so later rounds
        // spill over to other panels of the type, and the result is false when none is idle.
        bool shown =
            showPanelWithFallBack("Panel_FloatingMessage", nullptr, "Floating Message", std::nullopt, 1);
        engine::Log::info(shown ? "True" : "False");
        // Uses the default priority 0, as the round before did, so it replaces the offer still
        // showing and restarts its display time.
        showPanel(
            "Panel_SideMessageRightMiddleWithOk",
            [this] {
                double secs =
                    std::chrono::duration<double>(std::chrono::system_clock::now() - timeStamp).count();
                char buf[32];
                std::snprintf(buf, sizeof buf, "%.1f", secs);
                return std::optional<std::string>(buf);
            },
            "Time Left For Offer %=", std::nullopt, engine::Random::range(1, 5));
    }
}

} // namespace game
