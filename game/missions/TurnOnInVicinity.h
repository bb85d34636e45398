#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/missions/VicinityCheck.h"

namespace game {

/// A campaign marker: its first child shows while the motorbike, the flying bike or the robot in use is
/// within 50 m, and entering its trigger volume plays a sound.
class TurnOnInVicinity : public VicinityCheck {
public:
    TurnOnInVicinity() { distanceToOn = 50.f; }

    engine::Ref<engine::AudioSource> audiosource; ///< plays the entry sound
    std::shared_ptr<engine::AudioClip> audioclip; ///< the entry sound

protected:
    void findFollowed() override;
    void onTriggerEnter(engine::Collider& other) override;
};

} // namespace game
