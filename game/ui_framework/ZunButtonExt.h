#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/ui/Button.h"

namespace game {

/// An interface button that plays its own click sound through the garage sound player, after its click
/// listeners have run (so a listener that starts a scene change does not silence it).
class ZunButtonExt : public engine::ui::Button {
public:
    /// The click sound; none makes a silent button.
    std::shared_ptr<engine::AudioClip> btnSound;

protected:
    void afterClick() override;
};

} // namespace game
