#include "engine/window/FocusPause.h"

#include "engine/audio/AudioBackend.h"
#include "engine/input/Input.h"

namespace engine {

bool FocusPause::update(bool focused) {
    if (!focused && !paused_) {
        paused_ = true;
        Audio::pauseAll();
        Input::releaseAll(); // a key held while focus left would otherwise stay down
    } else if (focused && paused_) {
        paused_ = false;
        Audio::resumeAll();
    }
    return paused_;
}

} // namespace engine
