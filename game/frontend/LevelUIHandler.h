#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"

namespace engine {
class GameObject;
}

namespace game {

class LevelButtonHandler;

/// The level screen: one button per campaign level, built from the button template on the first
/// enabling and refreshed from the registry on every later one, laid out in rows (smaller when there are
/// more levels than the container holds at full size).
class LevelUIHandler : public engine::Behaviour {
public:
    /// The resources path of the button template.
    static constexpr std::string_view kTemplate = "UI/Level/LevelTemplate";

    /// Whether the buttons have been built.
    bool levelIntialized = false;
    /// The container the buttons go in.
    engine::Ref<engine::GameObject> parentForAllLevels;
    /// Number of buttons (the registry's level count once they are built).
    std::int32_t totalLevels = 9;
    /// Buttons in a row.
    int columns = 5;
    /// Size of one button in reference units.
    glm::vec2 cellSize{216, 236};
    /// Gap between buttons in reference units.
    glm::vec2 spacing{16, 16};

    /// Builds `totalLevls` buttons from the template.
    void IntializeLevels(const engine::Prefab& obj, int totalLevls);
    /// The button template, or none (with an error line) when it cannot be loaded.
    std::optional<engine::Prefab> LoadLevelTemplate();
    /// The built buttons, entry i for level i.
    std::vector<LevelButtonHandler*> buttons() const;

protected:
    void onEnable() override;

private:
    void place(engine::GameObject* button, int index) const;
    std::vector<engine::Ref<LevelButtonHandler>> levelButtonHandler;
};

} // namespace game
