#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class ZUNUIPanel;

/// Lays out the messaging canvas's short banners ("Taking Damage!", "Enemy Killed!", "Enemy Vehicle
/// Destroyed !"): each banner's plate is sized to its text (one line, wrapped only past `maxWidth`), and
/// the banners up at the same time are stacked one under the other in the order they came up, so none
/// covers another. The banners themselves sit in a band of the screen the HUD leaves free.
class ZunBannerStack : public engine::Behaviour {
public:
    /// The banner panels; each has its heading on a child object named "plate".
    std::vector<engine::Ref<ZUNUIPanel>> banners;
    /// Space between the text and its plate's edges, in reference units.
    float padding = 16.f;
    /// Narrowest plate.
    float minWidth = 220.f;
    /// Widest plate; longer texts wrap inside it.
    float maxWidth = 960.f;
    /// Lowest plate height.
    float minHeight = 50.f;
    /// Gap between two stacked plates.
    float gap = 8.f;

    /// Places the plates now (done every frame after the banners have taken their texts).
    void layout();

protected:
    void lateUpdate() override;

private:
    std::vector<engine::Ref<ZUNUIPanel>> order_; // banners up, in the order they came up
};

} // namespace game
