#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

/// Keeps the promotion archive about a week old: counts the days it is checked on and asks for a fresh
/// download once the day of the month has moved on by seven since the last refresh.
class UpdateManager : public engine::Behaviour {
public:
    /// A day of the calendar, as the device's local clock reads it.
    struct LocalDate {
        int day = 1;   ///< day of the month, 1 to 31
        int month = 1; ///< month number, 1 to 12
    };

    /// Raised when the archive should be fetched again.
    engine::Event<> redownload;
    /// Where today's date comes from; the device's local date unless a test sets another clock.
    std::function<LocalDate()> today = localToday;

    /// Reads today's date; on the first check starts the bookkeeping, later ones look for a refresh.
    void CheckForDayUpdate();
    /// Resets a stored refresh day that was the last day of its month, so the new month can count.
    void CheckMonthChange();
    /// Refreshes when at least seven days of the month have passed since the last refresh.
    void CheckForUpdate();
    /// Raises `redownload` and moves the daily counter on.
    void RedownloadFile();
    /// "DailyCounter" = ("DailyCounter" + 1) modulo 7.
    void UpdateDailyCounter();

    /// The device's local date.
    static LocalDate localToday();

private:
    int date = 0;
    int month = 0;
};

} // namespace game
