/*
 * Turns a play into lines of text as it runs: listeners and script actions collect lines in
 * `pending_`, and each finished frame writes them out ahead of its own time line, so a reader
 * meets a frame's inputs before the frame they belong to.
 */
#include "app/PlayRecorder.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"

namespace app {

PlayRecorder::PlayRecorder(const std::filesystem::path& file)
    : out_(file, std::ios::binary | std::ios::trunc) {}

void PlayRecorder::begin(const engine::InputRecording::Start& start) {
    out_ << "# A play of Iron Precinct, for --replay\n" << engine::InputRecording::startText(start);
    out_.flush();
}

// Both listeners capture `this`, so neither may fire once the recorder is gone.
void PlayRecorder::attach(engine::World& world) {
    engine::Input::setAppliedListener(
        [this](const engine::InputEvent& e) { pending_.push_back(engine::InputRecording::eventLine(e)); });
    engine::ui::UiSystem::install(world);
    if (auto* ui = world.system<engine::ui::UiSystem>())
        ui->dispatchListener = [this](const engine::ui::PointerInput& p) {
            pending_.push_back(
                engine::InputRecording::pointerLine(p.pointerId, static_cast<int>(p.phase), p.position));
        };
}

void PlayRecorder::action(const std::string& line) {
    pending_.push_back(engine::InputRecording::actionLine(line));
}

void PlayRecorder::frameDone(double seconds) {
    if (finished_) return;
    for (const auto& line : pending_)
        out_ << line << '\n';
    pending_.clear();
    out_ << engine::InputRecording::frameLine(seconds) << '\n';
    out_.flush();
}

void PlayRecorder::finish(const std::string& finalState) {
    if (finished_) return;
    // Set before the stream closes; a later frameDone or second finish then returns without
    // writing to it.
    finished_ = true;
    // inputs after the last frame never took effect
    pending_.clear();
    out_ << "# ended in: " << finalState << '\n' << engine::InputRecording::endLine() << '\n';
    out_.flush();
    out_.close();
}

} // namespace app
