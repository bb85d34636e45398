#include "game/missions/MasterMiniTutorail.h"

#include "engine/core/Log.h"

namespace game {

void MasterMiniTutorail::start() {
    // added and taken off again: the list starts empty
    act_.push_back([this] { JoyStickTutorial(); });
    act_.pop_back();
}

void MasterMiniTutorail::StartTutorail() {
    act_.push_back([this] { JoyStickTutorial(); });
    engine::Log::info("Event Started");
}

void MasterMiniTutorail::JoyStickTutorial() {
    engine::Log::info("Function Called");
}

} // namespace game
