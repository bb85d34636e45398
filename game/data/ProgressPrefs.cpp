/*
 * Keeps progress in the preference store under fixed keys and caches nothing, so each getter reads
 * the store at the moment of the call. Counters share one add that stops at the int limits, flags
 * are stored as ints, and completed missions are one string that missionsDone splits and
 * recordMissionDone extends.
 */
#include "game/data/ProgressPrefs.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/platform/PlayerPrefs.h"

namespace game {

using engine::PlayerPrefs;

namespace {

// Adds to a counter, stopping at the limits of an int instead of wrapping round to the other sign.
void addToCounter(std::string_view key, int amount) {
    // Summed in 64 bits because overflowing an int is undefined: 2147483600 + 250 gives 2147483850
    // here and is stored as 2147483647.
    const std::int64_t sum = std::int64_t{PlayerPrefs::getInt(key, 0)} + amount;
    const std::int64_t low = std::numeric_limits<int>::min(), high = std::numeric_limits<int>::max();
    PlayerPrefs::setInt(key, static_cast<int>(sum < low ? low : sum > high ? high : sum));
}

} // namespace

bool ProgressPrefs::isTutorialDone() {
    return PlayerPrefs::getInt(kTutorialKey, 0) == 1;
}

void ProgressPrefs::markTutorialDone() {
    PlayerPrefs::setInt(kTutorialKey, 1);
}

int ProgressPrefs::kilometers() {
    return PlayerPrefs::getInt(kKilometersKey, 0);
}

void ProgressPrefs::addKilometers(int amount) {
    addToCounter(kKilometersKey, amount);
}

int ProgressPrefs::soldierCoins() {
    return PlayerPrefs::getInt(kSoldierCoinsKey, 0);
}

void ProgressPrefs::addSoldierCoins(int amount) {
    addToCounter(kSoldierCoinsKey, amount);
}

bool ProgressPrefs::isRated() {
    return PlayerPrefs::getInt(kRatedKey, 0) == 1;
}

// Asked and agreed are separate keys, so a stored refusal (asked 1, consent 0) can be told from no
// answer yet, where both read 0.
bool ProgressPrefs::consentAsked() {
    return PlayerPrefs::getInt(kTermsShownKey, 0) != 0;
}

bool ProgressPrefs::userConsent() {
    return PlayerPrefs::getInt(kUserConsentKey, 0) != 0;
}

std::vector<std::string> ProgressPrefs::missionsDone() {
    std::vector<std::string> out;
    const std::string text = PlayerPrefs::getString(kMissionsDoneKey, "");
    std::size_t from = 0;
    while (from < text.size()) {
        // Without a further line break find returns npos, which min turns into the end of the
        // text, so the last name is kept. For "A\nB", end 1 yields A, from becomes 2, end 3 yields
        // B, and from 4 ends the loop.
        const std::size_t end = std::min(text.find('\n', from), text.size());
        if (end > from) out.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    return out;
}

void ProgressPrefs::recordMissionDone(const std::string& name) {
    PlayerPrefs::Batch oneSave;
    // Paid before the name is looked at, so repeating a mission pays again while the list stays as
    // it is.
    addToCounter(kSoldierCoinsKey, kMissionReward);
    // a name is one line: a line break in it would read back as two missions
    if (name.empty() || name.find('\n') != std::string::npos) return;
    const auto done = missionsDone();
    // Whole names are compared, so "Dock" is still added when only "Dock 2" is listed.
    if (std::find(done.begin(), done.end(), name) != done.end()) return;
    std::string text = PlayerPrefs::getString(kMissionsDoneKey, "");
    if (!text.empty()) text += '\n';
    PlayerPrefs::setString(kMissionsDoneKey, text + name);
}

void ProgressPrefs::recordConsent(bool consent) {
    PlayerPrefs::Batch oneSave;
    PlayerPrefs::setInt(kUserConsentKey, consent ? 1 : 0);
    PlayerPrefs::setInt(kTermsShownKey, 1);
}

} // namespace game
