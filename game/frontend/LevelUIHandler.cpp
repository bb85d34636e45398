/*
 * Builds a grid of level buttons from a prefab and keeps them for later visits. The first enabling
 * takes the level count, loads the template, then creates, places and fills the buttons one by
 * one. Later enablings only refill the buttons that exist; they neither read the count again nor
 * repeat the layout.
 */
#include "game/frontend/LevelUIHandler.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/data/GameManager.h"
#include "game/frontend/LevelButtonHandler.h"

namespace game {

void LevelUIHandler::onEnable() {
    GameManager* manager = GameManager::Instance();
    if (!manager) {
        engine::Log::error("LevelUIHandler: there is no GameManager in the loaded scenes");
        return;
    }
    if (levelIntialized) {
        // re-read every record: a level unlocked since the last visit shows unlocked now
        for (std::size_t i = 0; i < levelButtonHandler.size(); ++i)
            if (LevelButtonHandler* b = levelButtonHandler[i].get())
                if (const LevelModelFly* level = manager->GetLevel(static_cast<int>(i)))
                    b->InitailizeButton(static_cast<int>(i), *level);
        return;
    }
    // Must be set before building: place works out rows and scale from this member, not from the
    // count handed to IntializeLevels.
    totalLevels = manager->GetTotalLevelCount();
    // When the template fails to load, levelIntialized stays false, so the next enabling tries
    // again.
    if (auto prefab = LoadLevelTemplate()) IntializeLevels(*prefab, totalLevels);
}

std::optional<engine::Prefab> LevelUIHandler::LoadLevelTemplate() {
    auto prefab = engine::Resources::load<engine::Prefab>(kTemplate);
    if (!prefab || !prefab->valid()) {
        engine::Log::error("LevelUIHandler: the level button template \"" + std::string(kTemplate) +
                           "\" cannot be loaded; no level buttons");
        return std::nullopt;
    }
    return *prefab;
}

void LevelUIHandler::IntializeLevels(const engine::Prefab& obj, int totalLevls) {
    GameManager* manager = GameManager::Instance();
    engine::GameObject* parent = parentForAllLevels.get();
    for (int no = 0; no < totalLevls; ++no) {
        engine::GameObject* copy = engine::instantiate(obj, parent ? parent->transform() : nullptr);
        if (!copy) continue;
        place(copy, no);
        LevelButtonHandler* handler = copy->getComponent<LevelButtonHandler>();
        if (!handler) handler = copy->getComponentInChildren<LevelButtonHandler>();
        if (!handler) {
            engine::Log::error("LevelUIHandler: the level button template has no LevelButtonHandler");
            engine::destroy(copy);
            // The copies all come from one template, so the next would fail the same way; stopping
            // here gives one error line instead of one per level.
            break;
        }
        if (const LevelModelFly* level = manager ? manager->GetLevel(no) : nullptr)
            handler->InitailizeButton(no, *level);
        levelButtonHandler.emplace_back(handler);
    }
    levelIntialized = true;
}

void LevelUIHandler::place(engine::GameObject* button, int index) const {
    // rows from the top, each row centred in the container
    const int perRow = std::max(1, columns);
    // Rounds up: 9 levels at 5 per row give (9 + 4) / 5 = 2 rows. The lower limit of 1 on perRow
    // keeps this from dividing by zero.
    const int rows = (totalLevels + perRow - 1) / perRow;
    const int row = index / perRow, column = index % perRow;
    // The last row may be short: row 1 of 9 levels holds min(5, 9 - 5) = 4 buttons, and it is
    // centred by that number.
    const int inRow = std::min(perRow, totalLevels - row * perRow);
    // a campaign with more levels than the container holds at full size gets smaller buttons
    float scale = 1;
    if (engine::GameObject* parent = parentForAllLevels.get()) {
        const engine::ui::Rect room = engine::ui::rectTransformOf(parent)->rect();
        const int widest = std::min(perRow, totalLevels);
        const glm::vec2 needed(float(widest) * cellSize.x + float(widest - 1) * spacing.x,
                               float(rows) * cellSize.y + float(rows - 1) * spacing.y);
        // A container without a size keeps the scale at 1 and is never divided by. With the
        // default 9 levels needed is 1144 by 488, so a container 572 wide and 488 high gives 0.5.
        if (needed.x > 0 && needed.y > 0 && room.width > 0 && room.height > 0)
            scale = std::min({1.f, room.width / needed.x, room.height / needed.y});
    }
    const glm::vec2 cell = cellSize * scale, gap = spacing * scale;
    const float rowWidth = float(inRow) * cell.x + float(inRow - 1) * gap.x;
    // The button's centre, measured from the top middle. At scale 1, index 7 is row 1, column 2:
    // the row is 912 wide, so x = -456 + 108 + 2 * 232 = 116 and y = -118 - 252 = -370.
    const glm::vec2 offset(-rowWidth / 2 + cell.x / 2 + float(column) * (cell.x + gap.x),
                           -cell.y / 2 - float(row) * (cell.y + gap.y));
    // Takes the unscaled cellSize because the local scale set next shrinks the button with its
    // contents; passing cell would shrink it twice.
    engine::ui::rectTransformOf(button)->place({0.5f, 1.f}, cellSize, offset);
    button->transform()->setLocalScale(glm::vec3(scale, scale, 1));
}

// An entry whose button no longer exists comes out null but keeps its position, so check each
// pointer before use.
std::vector<LevelButtonHandler*> LevelUIHandler::buttons() const {
    std::vector<LevelButtonHandler*> out;
    for (const auto& b : levelButtonHandler)
        out.push_back(b.get());
    return out;
}

} // namespace game
