/*
 * Runs a stand of display models with one visible at a time. The first enabling instantiates a
 * hidden copy per template. After that, each change of item goes through
 * TurnOnCharacterAccordingly, which hides all the copies, shows the one at currentCharacter and
 * lets the subclass fill its own controls. Copies and names share the template's index, so that
 * one number addresses both lists.
 */
#include "game/frontend/CharacterSelection.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/SoundManager.h"

namespace game {

void CharacterSelection::onEnable() {
    if (!characterInitilized) {
        CacheCharacter(LoadALLCharacters());
        characterInitilized = true;
    }
    if (engine::GameObject* cam = displayCamera.get()) cam->setActive(true);
    TurnOnCharacterAccordingly();
}

void CharacterSelection::onDisable() {
    if (characterInitilized) ResetALLCharacters();
    if (engine::GameObject* cam = displayCamera.get()) cam->setActive(false);
}

void CharacterSelection::CacheCharacter(const std::vector<engine::Prefab>& templates) {
    // Both lists get their full size up front. A template that yields no copy then leaves an empty
    // slot and an empty name, and the items after it keep their index.
    characters.assign(templates.size(), {});
    characterNames.assign(templates.size(), {});
    engine::GameObject* parent = parentObj.get();
    for (std::size_t i = 0; i < templates.size(); ++i) {
        engine::GameObject* copy = engine::instantiate(templates[i], parent ? parent->transform() : nullptr);
        if (!copy) continue;
        copy->setActive(false);
        copy->transform()->setLocalPosition({0, 0, 0});
        copy->transform()->setLocalEulerAngles({0, 0, 0});
        characters[i] = copy;
        characterNames[i] = templates[i].name();
    }
}

void CharacterSelection::ResetALLCharacters() {
    for (auto& c : characters)
        if (engine::GameObject* o = c.get()) o->setActive(false);
}

void CharacterSelection::TurnOnCharacterAccordingly() {
    ResetALLCharacters();
    const auto index = static_cast<std::size_t>(currentCharacter);
    // The sign is tested separately because a negative number cast to size_t becomes a huge index.
    // An index without a copy shows no model and an empty name.
    if (currentCharacter >= 0 && index < characters.size())
        if (engine::GameObject* o = characters[index].get()) o->setActive(true);
    if (engine::ui::Text* label = nameText.get())
        label->setText(currentCharacter >= 0 && index < characterNames.size() ? characterNames[index] : "");
    // The order matters: the first hook fetches the record from which the second sets the bars.
    SetUIAccording();
    FillDescriptionAccording();
}

// Wraps on totalNoOfCharacter, not on the number of copies: with 3 items the index runs 0, 1, 2,
// 0.
void CharacterSelection::OnNextClick() {
    if (currentCharacter < totalNoOfCharacter - 1)
        ++currentCharacter;
    else
        currentCharacter = 0;
    TurnOnCharacterAccordingly();
    playButtonSound();
}

void CharacterSelection::OnPreviousClick() {
    // With 3 items, 0 steps back to 2. With a total of 0 the index becomes -1, which the display
    // step treats as no item.
    if (currentCharacter <= 0)
        currentCharacter = totalNoOfCharacter - 1;
    else
        --currentCharacter;
    TurnOnCharacterAccordingly();
    playButtonSound();
}

std::vector<engine::Prefab> CharacterSelection::templatesIn(std::string_view folder, std::string_view kind) {
    std::vector<engine::Prefab> templates;
    // Null entries are dropped here, so the positions in the result count only usable templates.
    for (const auto& prefab : engine::Resources::loadAll<engine::Prefab>(folder))
        if (prefab) templates.push_back(*prefab);
    if (templates.empty())
        engine::Log::error(std::string(kind) + ": there are no display models under \"" +
                           std::string(folder) + "\"");
    return templates;
}

void CharacterSelection::fillBar(const engine::Ref<engine::ui::Image>& bar, float amount) {
    if (engine::ui::Image* image = bar.get()) image->setFillAmount(amount);
}

void CharacterSelection::playButtonSound() {
    SoundManager::PlayButtonSound();
}

} // namespace game
