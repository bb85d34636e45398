#include "engine/window/FocusPause.h"

#include "engine/audio/AudioBackend.h"
#include "engine/input/Input.h"

namespace engine {

FocusPause::~FocusPause() {
    if (paused_) Audio::resumeAll();
}

bool FocusPause::update(bool focused) {
    if (!focused && !paused_) {
        paused_ = true;
        // play is paused first, so that what its pause does (a panel, its sounds held) is in place
        // before the frames stop
        pausedPlay_ = pausePlay_ && pausePlay_();
        Audio::pauseAll();   // a hold of its own: an ad's hold or a source's pause outlasts it
        Input::releaseAll(); // a key held while focus left would otherwise stay down
    } else if (focused && paused_) {
        paused_ = false;
        Audio::resumeAll();
    }
    return paused_;
}

} // namespace engine
