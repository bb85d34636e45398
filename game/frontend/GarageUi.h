#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Object.h"

namespace engine {
class AudioClip;
class GameObject;
} // namespace engine

namespace game {

class CarFactory;
class GameStateController;
class GlobalSoundManager;
class LevelFactory;
class RobotFactory;

/// What the garage's screens share: the data managers they read, showing and hiding scene objects held
/// by handles, voice lines, reports and the standard messages.
struct GarageUi {
    /// Shows or hides the object behind `object`, if it still exists.
    static void setActive(const engine::Ref<engine::GameObject>& object, bool on);
    /// The player's progress, or none before the global game manager exists.
    static GameStateController* state();
    /// The car catalogue, or none.
    static CarFactory* cars();
    /// The robot catalogue, or none.
    static RobotFactory* robots();
    /// The level catalogue, or none.
    static LevelFactory* levels();
    /// The coins owned (0 without a game state).
    static std::int32_t coins();
    /// Adds `delta` to the coins through the game state (which saves, plays the cash sound and
    /// refreshes the HUD).
    static void addCoins(std::int32_t delta);
    /// Plays one of the garage sound player's clips (`clip` names the member), if the player exists.
    static void playVoice(std::shared_ptr<engine::AudioClip> GlobalSoundManager::*clip);
    /// Reports an analytics event with a text value, if the facade exists.
    static void report(const std::string& eventName, const std::string& parameterName,
                       const std::string& value);
    /// Reports an analytics event with a whole-number value, if the facade exists.
    static void report(const std::string& eventName, const std::string& parameterName, std::int32_t value);
    /// Shows a message on a panel of the messaging canvas (priority 0, no animation, touches not blocked).
    static void message(const std::string& panel, const std::string& header, const std::string& content,
                        int turnOffTime, std::function<void(bool)> answer = nullptr);
    /// The shortage question: "NOT ENOUGH MONEY" with `content`; either answer opens the coin gift.
    static void notEnoughMoney(const std::string& content);
    /// The decimal integer `text` (surrounding spaces allowed), or none.
    static std::optional<std::int32_t> parseInt(std::string_view text);
};

} // namespace game
