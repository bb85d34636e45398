/*
 * Shows one level record on a button and passes its clicks to the main menu. InitailizeButton may
 * be called again with a newer record: it overwrites the texts, the picture and the lock, then has
 * UpdateUI apply the lock. A click carries only levelNo, so the button must be filled before it is
 * pressed.
 */
#include "game/frontend/LevelButtonHandler.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/frontend/MainUIHandler.h"

namespace game {

void LevelButtonHandler::start() {
    // The listener goes through a Ref, so a click arriving after this handler is destroyed does
    // nothing.
    engine::Ref<LevelButtonHandler> self(this);
    if (engine::ui::Button* b = button.get())
        b->onClick().addListener([self] {
            if (LevelButtonHandler* h = self.get()) h->OnButtonClick();
        });
}

void LevelButtonHandler::InitailizeButton(int no, const LevelModelFly& model) {
    levelNo = no;
    // This is a copy, so a later change to the registry's record shows only after another call.
    levelModel = model;
    if (engine::ui::Text* t = levelName.get()) t->setText(model.levelTitle);
    if (engine::ui::Text* t = description.get()) t->setText(model.levelDescription);
    locked = model.locked;
    if (engine::ui::Image* icon = levelIcon.get())
        icon->setSprite(
            engine::Resources::load<engine::ui::Sprite>(std::string(kImageFolder) + model.imageLink));
    // named after the handler it calls and the level it passes, so scripts can press it
    if (engine::ui::Button* b = button.get())
        b->gameObject()->setName("levelSelection_OnLevelSelect " + std::to_string(no));
    // Comes after locked is set, because UpdateUI reads that field and not the record.
    UpdateUI();
}

void LevelButtonHandler::UpdateUI() {
    if (engine::ui::Button* b = button.get()) b->setInteractable(!locked);
    SetLockedUnlock(locked);
    if (engine::ui::Image* icon = levelIcon.get()) icon->setColor(locked ? colorLocked : normalLocked);
}

void LevelButtonHandler::SetLockedUnlock(bool val) {
    if (engine::GameObject* overlay = lockedImage.get()) overlay->setActive(val);
}

void LevelButtonHandler::OnButtonClick() {
    if (MainUIHandler* menu = MainUIHandler::Instance()) menu->levelSelection_OnLevelSelect(levelNo);
}

} // namespace game
