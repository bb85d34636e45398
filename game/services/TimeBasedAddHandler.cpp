/*
 * Runs a self-renewing chain of delayed calls, in which each step schedules the next. A countdown
 * that passes every check goes from `showAdd` through `AddCheck1` and `AddCheck2` to `Add`; a
 * failed check in the first three goes to `abort`, which begins a new wait. With the first call at
 * 100 s, `Add` runs at 103 s and the next `showAdd` at 203 s.
 */
#include "game/services/TimeBasedAddHandler.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace game {

void TimeBasedAddHandler::start() {
    invoke("showAdd", kInterval, [this] { showAdd(); });
}

bool TimeBasedAddHandler::CheckUIs() {
    UICheck = true;
    for (const auto& ui : UIs) {
        // An unset entry is skipped, so it counts as inactive.
        if (ui && ui->activeInHierarchy()) UICheck = false;
    }
    return UICheck;
}

void TimeBasedAddHandler::showText(const char* text) {
    if (TextforAdd) TextforAdd->setText(text);
}

void TimeBasedAddHandler::abort() {
    if (CanvasforAdd) CanvasforAdd->setActive(false);
    invoke("showAdd", kInterval, [this] { showAdd(); });
}

void TimeBasedAddHandler::showAdd() {
    engine::Log::info("In showAdd");
    if (!CheckUIs()) {
        abort();
        // Without this return the next step would be scheduled beside the new wait, leaving two
        // chains running.
        return;
    }
    invoke("AddCheck1", kStep, [this] { AddCheck1(); });
    if (CanvasforAdd) CanvasforAdd->setActive(true);
    showText("Showing Add In 3");
}

void TimeBasedAddHandler::AddCheck1() {
    engine::Log::info("In AddCheck1");
    if (!CheckUIs()) {
        abort();
        return;
    }
    invoke("AddCheck2", kStep, [this] { AddCheck2(); });
    showText("Showing Add In 2");
}

void TimeBasedAddHandler::AddCheck2() {
    engine::Log::info("In AddCheck2");
    if (!CheckUIs()) {
        abort();
        return;
    }
    invoke("Add", kStep, [this] { Add(); });
    showText("Showing Add In 1");
}

void TimeBasedAddHandler::Add() {
    engine::Log::info("In Add");
    const bool passed = CheckUIs();
    if (CanvasforAdd) CanvasforAdd->setActive(false);
    // Slow motion, say a scale of 0.5, skips the announcement, yet the next wait still starts.
    if (passed && engine::Time::timeScale() == 1.0f) engine::Log::info("Showing Time Based Add");
    invoke("showAdd", kInterval, [this] { showAdd(); });
}

} // namespace game
