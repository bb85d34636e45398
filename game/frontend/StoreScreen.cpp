/*
 * Rebuilds two rows of cards whenever the screen is enabled. onEnable drops the previous cards,
 * pairs the registry's figures with the names of the template prefabs by index, and hands the
 * resulting plain Card values to buildCards, which lays them out and draws each figure with
 * StatBar. The holder of each row is remembered so that the next opening can remove the whole row
 * at once.
 */
#include "game/frontend/StoreScreen.h"

#include <array>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/GameManager.h"
#include "game/frontend/BikeSelection.h"
#include "game/frontend/RobotSelection.h"
#include "game/frontend/StatBar.h"
#include "game/ui_framework/UiLook.h"

namespace game {

using namespace engine;

namespace {

// What one card shows. A figure goes to the bar's fill amount as it is, so it is expected in the
// range 0 to 1. The captions are bare pointers and must outlive the card; string literals do.
struct Card {
    std::string name;
    std::array<std::pair<const char*, float>, 4> figures;
};

// A prefab that is null still adds an empty name, which keeps every later name at the index of its
// item.
std::vector<std::string> templateNames(std::string_view folder) {
    std::vector<std::string> names;
    for (const auto& prefab : Resources::loadAll<Prefab>(folder))
        names.push_back(prefab ? prefab->name() : "");
    return names;
}

// Rebuilds the cards under a fresh holder in `list`, one column each, and answers the holder.
GameObject* buildCards(GameObject* list, const std::vector<Card>& cards, const std::string& kind) {
    auto* holder = GameObject::create(kind + " cards");
    holder->transform()->setParent(list->transform(), false);
    ui::rectTransformOf(holder)->stretch();
    // The list's size is read once here, so the cards keep this layout until the screen is enabled
    // again.
    const float width = ui::rectTransformOf(list)->rect().width;
    const float gap = 12;
    // With a width of 1000 and 4 cards, the three gaps take 36 and each card gets 241. The empty
    // case is split off because size() - 1 would wrap around and the division would be by zero.
    const float cardWidth = cards.empty() ? 0 : (width - gap * float(cards.size() - 1)) / float(cards.size());
    const float height = ui::rectTransformOf(list)->rect().height;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        // Measured from the holder's centre: in the same example the card centres lie at -379.5,
        // -126.5, 126.5 and 379.5, so the outer edges meet the list's at -500 and 500.
        const float x = -width / 2 + cardWidth / 2 + float(i) * (cardWidth + gap);
        GameObject* card = UiLook::element(holder, kind + " " + std::to_string(i), {0.5f, 0.5f},
                                           {cardWidth, height}, {x, 0});
        UiLook::panelBackground(card, ui::rgba8(20, 38, 72, 240))->setRaycastTarget(false);
        GameObject* title = UiLook::element(card, "title", {0.5f, 1}, {cardWidth - 16, 34}, {0, -24});
        UiLook::label(title, "name", cards[i].name, TextStyles::HeadingStyleB);
        for (std::size_t f = 0; f < cards[i].figures.size(); ++f) {
            const auto& [caption, value] = cards[i].figures[f];
            // Bars are 26 high and 30 apart, which leaves 4 between them; the offsets run from -64
            // for the first to -154 for the fourth. The card number in the name tells equal
            // captions on different cards apart.
            ui::Image* bar = StatBar::build(card, std::string(caption) + " " + std::to_string(i), caption,
                                            {0.5f, 1}, {cardWidth - 28, 26}, {0, -64 - float(f) * 30});
            bar->setFillAmount(value);
        }
    }
    return holder;
}

} // namespace

void StoreScreen::onEnable() {
    GameManager* manager = GameManager::Instance();
    // Leaving before the old cards are destroyed keeps the earlier rows on screen when there is no
    // registry.
    if (!manager) return;
    if (GameObject* old = robotCards_.get()) destroy(old);
    if (GameObject* old = bikeCards_.get()) destroy(old);

    const auto robotNames = templateNames(RobotSelection::kTemplates);
    const auto bikeNames = templateNames(BikeSelection::kTemplates);
    // Falls back to a number counted from 1 when the template is missing or unnamed: index 0 of
    // the robots becomes "Robot 1".
    auto nameOf = [](const std::vector<std::string>& names, int i, const char* kind) {
        const auto index = static_cast<std::size_t>(i);
        return index < names.size() && !names[index].empty() ? names[index] : kind + std::to_string(i + 1);
    };
    std::vector<Card> robots, bikes;
    for (int i = 0; i < manager->GetALLRobotsCount(); ++i) {
        // The reference relies on the registry answering a non-null item for each index below its
        // count.
        const RobotModelFly& r = *manager->GetRobot(i);
        robots.push_back({nameOf(robotNames, i, "Robot "),
                          {{{"Health", r.health},
                            {"Stamina", r.stamina},
                            {"Recovery", r.healthRecovery},
                            {"Second wind", r.staminaRecovery}}}});
    }
    for (int i = 0; i < manager->GetAllBikesCount(); ++i) {
        const BikeModel& b = *manager->GetBike(i);
        bikes.push_back({nameOf(bikeNames, i, "Bike "),
                         {{{"Acceleration", b.acceleration},
                           {"Brakes", b.brakingPower},
                           {"Top speed", b.topSpeed},
                           {"Handling", b.handling}}}});
    }
    if (GameObject* list = robotList.get()) robotCards_ = buildCards(list, robots, "robot");
    if (GameObject* list = bikeList.get()) bikeCards_ = buildCards(list, bikes, "bike");
}

} // namespace game
