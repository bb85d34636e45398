/*
 * Decides when a weekly refresh is due from the stored day of the month of the last refresh, and
 * keeps a counter that runs modulo 7. CheckForDayUpdate must come first, because it sets the date
 * and month that the other checks read; its first run only stores starting values and raises
 * nothing.
 */
#include "game/services/UpdateManager.h"

#include <ctime>

#include "engine/platform/PlayerPrefs.h"

namespace game {

using engine::PlayerPrefs;

namespace {
constexpr const char* kDailyCounter = "DailyCounter";
constexpr const char* kWeeklyUpdate = "weeklyUpdate";
} // namespace

UpdateManager::LocalDate UpdateManager::localToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_mon counts from 0, so January's 0 becomes 1.
    return {local.tm_mday, local.tm_mon + 1};
}

void UpdateManager::CheckForDayUpdate() {
    const LocalDate now = today ? today() : localToday();
    date = now.day;
    month = now.month;
    if (PlayerPrefs::hasKey(kDailyCounter)) {
        CheckMonthChange();
        CheckForUpdate();
    } else {
        PlayerPrefs::Batch oneSave;
        PlayerPrefs::setInt(kDailyCounter, 0);
        PlayerPrefs::setInt(kWeeklyUpdate, date);
    }
}

void UpdateManager::CheckMonthChange() {
    const int last = PlayerPrefs::getInt(kWeeklyUpdate);
    bool reset = false;
    switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        reset = last == 31;
        break;
    case 4:
    case 6:
    case 9:
    case 11:
        reset = last == 30;
        break;
    case 2:
        reset = last == 28 || last == 29;
        break;
    default:
        break;
    }
    if (reset) PlayerPrefs::setInt(kWeeklyUpdate, 0);
}

void UpdateManager::CheckForUpdate() {
    const int last = PlayerPrefs::getInt(kWeeklyUpdate);
    // With a stored 3, day 9 gives 6 and waits, while day 10 gives 7 and refreshes.
    if (date != last && date - last >= 7) {
        RedownloadFile();
        PlayerPrefs::setInt(kWeeklyUpdate, date);
    }
}

void UpdateManager::RedownloadFile() {
    // Raised before the counter moves, so a listener reading it during the raise sees the old
    // count.
    redownload.raise();
    UpdateDailyCounter();
}

void UpdateManager::UpdateDailyCounter() {
    PlayerPrefs::setInt(kDailyCounter, (PlayerPrefs::getInt(kDailyCounter) + 1) % 7);
    PlayerPrefs::save();
}

} // namespace game
