#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "game/core/PersistentSceneSingleton.h"

namespace game {

/// One report that reached the analytics facade.
struct AnalyticsEvent {
    /// The kind of value a report carried.
    enum class ValueType { None, Text, Integer, Float, Double };
    std::string operation;     ///< the reporting operation ("ReportGeneralEvent", "reportTimeAsRobot", ...)
    std::string eventName;     ///< event name; empty for the operations without one
    std::string parameterName; ///< parameter name; empty when none was given
    std::string value;         ///< the value in text form (numbers in decimal); empty when none was given
    ValueType valueType = ValueType::None; ///< what kind of value was given
};

/// The one place the game reports player actions for usage statistics. Reports change no game state and
/// never leave the device; an optional observer sees each one (tests, or a local event file).
class ZunAnalyticsManager : public PersistentSceneSingleton<ZunAnalyticsManager> {
public:
    /// Receives every report.
    using Observer = std::function<void(const AnalyticsEvent&)>;

    /// Reports an event with a text value.
    void ReportGeneralEvent(const std::string& eventName, const std::string& parameterName,
                            const std::string& val);
    /// Reports an event with a text value.
    void ReportGeneralEvent(const std::string& eventName, const std::string& parameterName, const char* val);
    /// Reports an event with a whole-number value.
    void ReportGeneralEvent(const std::string& eventName, const std::string& parameterName, std::int32_t val);
    /// Reports an event with a float value.
    void ReportGeneralEvent(const std::string& eventName, const std::string& parameterName, float val);
    /// Reports an event with a double value.
    void ReportGeneralEvent(const std::string& eventName, const std::string& parameterName, double val);
    /// Reports an event with a parameter and no value.
    void ReportGeneralEvent(const std::string& eventName, const std::string& parameter);
    /// Reports an event alone.
    void ReportGeneralEvent(const std::string& eventName);
    /// Reports the seconds spent in robot form.
    void reportTimeAsRobot(float time);
    /// Reports the seconds spent in the other form.
    void reportTimeAsPlane(float time);
    /// Reports that the rating pop-up was shown.
    void ratePopUpShown();
    /// Reports the rating pop-up's "later".
    void ratePopLaterClicked();
    /// Reports the rating pop-up's "rate us".
    void ratePopRateUsClicked();
    /// Reports that the revive offer for empty health was shown.
    void healthFinishedReviveShown();
    /// Reports a revive used from the pop-up.
    void reviveUsedFromPop();
    /// Reports a revive used from the failure screen.
    void reviveUsedFromFail();

    /// Installs the observer (an empty one removes it).
    void setObserver(Observer observer) { observer_ = std::move(observer); }
    /// Appends every later report to `file` as one JSON object a line (the folder must exist).
    void writeEventsTo(std::filesystem::path file);
    /// A file every facade created from now on writes its reports to (the app's option); empty: none.
    /// It stays across worlds, as a command-line choice does.
    static void setEventFileForNewFacades(std::filesystem::path file);
    /// Whether the facade has been set up.
    bool ready() const { return isAnalyticsReady; }

protected:
    void awake() override;

private:
    void report(AnalyticsEvent event);
    void reportPlain(const char* operation);
    bool isAnalyticsReady = false;
    Observer observer_;
};

} // namespace game
