/*
 * Holds a single class-wide listener and calls it on each report; setting another replaces it, and
 * an empty one is skipped.
 */
#include "game/gameplay/PlayerKilled.h"

#include "engine/core/ClassWide.h"
#include "engine/core/Log.h"

namespace game {

namespace {
engine::ClassWide<std::function<void()>>& listener() {
    static engine::ClassWide<std::function<void()>> fn;
    return fn;
}
} // namespace

void reportPlayerKilled() {
    engine::Log::info("OnPlayerKilled");
    if (auto& fn = listener().get()) fn();
}

void setPlayerKilledListener(std::function<void()> fn) {
    listener().get() = std::move(fn);
}

} // namespace game
