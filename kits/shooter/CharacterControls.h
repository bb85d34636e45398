#pragma once
#include <glm/glm.hpp>

namespace kits::shooter {

/// What a character is asked to do this frame, whoever asks: the player's input, an AI or a script.
/// The character reads it; it never reads devices itself.
struct CharacterControls {
    glm::vec2 move{0.f}; ///< x: right, y: forward, in the view's frame; length 0..1 (below 0.5 walks)
    float viewYaw = 0;   ///< heading of the view in degrees (0 looks along +Z), frames `move`
    glm::vec3 aimDirection{0, 0, 1}; ///< world direction the weapon fires along
    bool jump = false;               ///< start a jump (one frame)
    bool sprint = false;             ///< sprint while held
    bool roll = false;               ///< start a roll (one frame)
    bool meleeWeak = false;          ///< start a quick melee hit (one frame)
    bool meleeStrong = false;        ///< start a heavy melee hit (one frame)
    bool fire = false;               ///< fire while held
    bool aim = false;                ///< aim (face the view) while held
};

} // namespace kits::shooter
