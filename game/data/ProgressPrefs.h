#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// The player's progress that lives in the preference store, read and changed only through these typed
/// operations: the tutorial flag, the distance counter, the soldiers' coin counter, the rating flag and
/// the ads consent. Gameplay reports what happened here and never writes the store itself; every
/// operation that touches several keys writes them in one save.
class ProgressPrefs {
public:
    /// "Tu": 1 once the garage's first-play tutorial has been finished.
    static constexpr std::string_view kTutorialKey = "Tu";
    /// "KiloMeters": physics steps driven, plus 1000 per enemy car destroyed.
    static constexpr std::string_view kKilometersKey = "KiloMeters";
    /// "Coins": the counter that fallen soldiers raise (nothing else reads it).
    static constexpr std::string_view kSoldierCoinsKey = "Coins";
    /// "Rated": 1 once the player has rated the game (nothing writes it yet).
    static constexpr std::string_view kRatedKey = "Rated";
    /// "TermsShown": 1 once the consent question has been answered.
    static constexpr std::string_view kTermsShownKey = "TermsShown";
    /// "userConsent": 1 when the player agreed to personalised ads.
    static constexpr std::string_view kUserConsentKey = "userConsent";
    /// "MissionsDone": the names of the city missions completed at least once, one a line.
    static constexpr std::string_view kMissionsDoneKey = "MissionsDone";
    /// Coins a completed city mission pays onto the "Coins" counter.
    static constexpr int kMissionReward = 250;

    /// Whether the garage tutorial has been finished on this device.
    static bool isTutorialDone();
    /// Records that the garage tutorial has been finished.
    static void markTutorialDone();

    /// The distance counter (0 when never set).
    static int kilometers();
    /// Adds `amount` to the distance counter.
    static void addKilometers(int amount);

    /// The soldiers' coin counter (0 when never set).
    static int soldierCoins();
    /// Adds `amount` to the soldiers' coin counter.
    static void addSoldierCoins(int amount);

    /// Whether the player has rated the game.
    static bool isRated();

    /// Whether the consent question has been answered on this device.
    static bool consentAsked();
    /// The stored answer to the consent question (false when never answered).
    static bool userConsent();
    /// Records the answer to the consent question (the answer and that it was asked, in one save).
    static void recordConsent(bool consent);

    /// The city missions completed at least once, in the order they were first completed.
    static std::vector<std::string> missionsDone();
    /// Records a completed city mission: its reward onto the coin counter and, the first time, its name
    /// among those done, in one save.
    static void recordMissionDone(const std::string& name);
};

} // namespace game
