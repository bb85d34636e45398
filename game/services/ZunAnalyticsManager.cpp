/*
 * Turns each analytics call into one AnalyticsEvent and hands it to at most one observer. The
 * reporting methods differ in how they fill the event: values become text here, with their type
 * kept beside them, and report passes the result on. writeEventsTo installs an observer that
 * appends JSON lines to a file, and awake does the same when a file was set for new facades. Both
 * kinds of observer share one slot, so installing one replaces the other.
 */
#include "game/services/ZunAnalyticsManager.h"

#include <fstream>

#include "engine/core/Log.h"
#include "kits/plist/ScalarText.h"
#include "nlohmann/json.hpp"

namespace game {

namespace {

// Goes through the JSON writer, which gives a short decimal text that reads back as the same
// double: 0.1 stays "0.1" and 2 becomes "2.0". NaN and infinities come out as "null".
std::string decimal(double number) {
    nlohmann::json value = number;
    return value.dump();
}

const char* typeName(AnalyticsEvent::ValueType type) {
    switch (type) {
    case AnalyticsEvent::ValueType::Text:
        return "text";
    case AnalyticsEvent::ValueType::Integer:
        return "integer";
    case AnalyticsEvent::ValueType::Float:
        return "float";
    case AnalyticsEvent::ValueType::Double:
        return "double";
    case AnalyticsEvent::ValueType::None:
        break;
    }
    return "none";
}

} // namespace

namespace {
std::filesystem::path& eventFileForNewFacades() {
    static std::filesystem::path file;
    return file;
}
} // namespace

void ZunAnalyticsManager::setEventFileForNewFacades(std::filesystem::path file) {
    eventFileForNewFacades() = std::move(file);
}

void ZunAnalyticsManager::awake() {
    PersistentSceneSingleton::awake();
    isAnalyticsReady = true;
    // An observer installed before awake keeps its place; the file is used only when the slot is
    // free.
    if (!eventFileForNewFacades().empty() && !observer_) {
        writeEventsTo(eventFileForNewFacades());
    }
}

void ZunAnalyticsManager::report(AnalyticsEvent event) {
    // With no observer the event is dropped, not queued, so one installed later sees only later
    // reports.
    if (observer_) {
        observer_(event);
    }
}

void ZunAnalyticsManager::ReportGeneralEvent(const std::string& eventName, const std::string& parameterName,
                                             const std::string& val) {
    report({"ReportGeneralEvent", eventName, parameterName, val, AnalyticsEvent::ValueType::Text});
}

void ZunAnalyticsManager::ReportGeneralEvent(const std::string& eventName, const std::string& parameterName,
                                             const char* val) {
    // Building a std::string from a null pointer is undefined, so null becomes an empty text
    // value.
    ReportGeneralEvent(eventName, parameterName, std::string(val ? val : ""));
}

void ZunAnalyticsManager::ReportGeneralEvent(const std::string& eventName, const std::string& parameterName,
                                             std::int32_t val) {
    report({"ReportGeneralEvent", eventName, parameterName, std::to_string(val),
            AnalyticsEvent::ValueType::Integer});
}

void ZunAnalyticsManager::ReportGeneralEvent(const std::string& eventName, const std::string& parameterName,
                                             float val) {
    report({"ReportGeneralEvent", eventName, parameterName, kits::plist::ScalarText::formatReal(val),
            AnalyticsEvent::ValueType::Float});
}

void ZunAnalyticsManager::ReportGeneralEvent(const std::string& eventName, const std::string& parameterName,
                                             double val) {
    report({"ReportGeneralEvent", eventName, parameterName, decimal(val), AnalyticsEvent::ValueType::Double});
}

void ZunAnalyticsManager::ReportGeneralEvent(const std::string& eventName, const std::string& parameter) {
    report({"ReportGeneralEvent", eventName, parameter, {}, AnalyticsEvent::ValueType::None});
}

void ZunAnalyticsManager::ReportGeneralEvent(const std::string& eventName) {
    report({"ReportGeneralEvent", eventName, {}, {}, AnalyticsEvent::ValueType::None});
}

void ZunAnalyticsManager::reportTimeAsRobot(float time) {
    report({"reportTimeAsRobot",
            {},
            {},
            kits::plist::ScalarText::formatReal(time),
            AnalyticsEvent::ValueType::Float});
}

void ZunAnalyticsManager::reportTimeAsPlane(float time) {
    report({"reportTimeAsPlane",
            {},
            {},
            kits::plist::ScalarText::formatReal(time),
            AnalyticsEvent::ValueType::Float});
}

void ZunAnalyticsManager::reportPlain(const char* operation) {
    report({operation, {}, {}, {}, AnalyticsEvent::ValueType::None});
}

void ZunAnalyticsManager::ratePopUpShown() {
    reportPlain("ratePopUpShown");
}
void ZunAnalyticsManager::ratePopLaterClicked() {
    reportPlain("ratePopLaterClicked");
}
void ZunAnalyticsManager::ratePopRateUsClicked() {
    reportPlain("ratePopRateUsClicked");
}
void ZunAnalyticsManager::healthFinishedReviveShown() {
    reportPlain("healthFinishedReviveShown");
}
void ZunAnalyticsManager::reviveUsedFromPop() {
    reportPlain("reviveUsedFromPop");
}
void ZunAnalyticsManager::reviveUsedFromFail() {
    reportPlain("reviveUsedFromFail");
}

void ZunAnalyticsManager::writeEventsTo(std::filesystem::path file) {
    // The lambda owns its path and its warned flag; mutable lets the flag change between calls,
    // and it starts afresh with each writeEventsTo.
    setObserver([file = std::move(file), warned = false](const AnalyticsEvent& event) mutable {
        nlohmann::ordered_json line = {{"operation", event.operation},
                                       {"event", event.eventName},
                                       {"parameter", event.parameterName},
                                       {"value", event.value},
                                       {"type", typeName(event.valueType)}};
        // Opened for each event and closed when the call ends, so a line does not wait in a buffer
        // for the next event.
        std::ofstream out(file, std::ios::app);
        // Indent -1 keeps the object on one line, and line breaks inside strings are escaped. The
        // replace handler swaps invalid UTF-8 for a replacement character, where the default would
        // throw.
        out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        // A missing folder makes the open fail and the write do nothing; later events still try,
        // but only the first failure seen here is logged.
        if (!out && !warned) {
            engine::Log::warning("Analytics events cannot be written to " + file.string());
            warned = true;
        }
    });
}

} // namespace game
