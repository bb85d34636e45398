#include "game/ui_framework/UiLook.h"

#include "engine/core/Transform.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "game/frontend/GameUIStyleManager.h"

namespace game {

using namespace engine;

GameObject* UiLook::element(GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
                            glm::vec2 offset) {
    auto* go = GameObject::create(name);
    // A null parent is accepted here and leaves the new object without one; `label` and
    // `dialogBackground` use their parent unchecked and need a real one.
    if (parent) go->transform()->setParent(parent->transform(), false);
    ui::rectTransformOf(go)->place(anchor, size, offset);
    return go;
}

namespace {

ui::Image* plateWithBorder(GameObject* object, ui::Color colour) {
    auto* img = object->addComponent<ui::Image>();
    img->setColor(colour);
    auto* border = object->addComponent<ui::Outline>();
    border->effectColor = UiLook::borderColor;
    border->effectDistance = {2, -2};
    return img;
}

// Keys and pads for a panel however it was built: its buttons take the focus and the back key answers
// with the button named after the panel's way out (resume, no, later, back), by the scenes' naming rule.
void addPanelKeys(GameObject* panel, bool onlyWhileTimeStopped) {
    auto* keys = panel->addComponent<ui::FocusNavigator>();
    keys->automatic = true;
    keys->onlyWhileTimeStopped = onlyWhileTimeStopped;
    keys->cancelNames = {"OnResume", "close", "LaterClick", "NotNow", "ok", "Back", "navigateBack"};
}

} // namespace

ui::Image* UiLook::panelBackground(GameObject* object, ui::Color colour) {
    // a plate over a paused game (pause, revive, failure, completion) is a panel waiting for an answer;
    // while play runs the keys drive the game
    addPanelKeys(object, true);
    return plateWithBorder(object, colour);
}

ui::Image* UiLook::dialogBackground(GameObject* panel, ui::Color colour) {
    auto* dimmer = GameObject::create("dimmer");
    dimmer->transform()->setParent(panel->transform(), false);
    // far past the edge of any screen, wherever the panel stands or slides
    ui::rectTransformOf(dimmer)->stretch(-4000, -4000, -4000, -4000);
    auto* shade = dimmer->addComponent<ui::Image>();
    shade->setColor(dimColor);
    shade->setRaycastTarget(true);
    auto* face = GameObject::create("face");
    face->transform()->setParent(panel->transform(), false);
    ui::rectTransformOf(face)->stretch();
    addPanelKeys(panel, false); // a dialog waits for its answer even while play runs behind it
    return plateWithBorder(face, colour);
}

void UiLook::applyStyle(ui::Text& text, TextStyles style) {
    // Built on the first call and reused for every later one, so the registry's defaults are read
    // once per run.
    static const std::vector<Style> styles = GameUIStyleManager::defaultStyles();
    auto index = static_cast<std::size_t>(style);
    // A value beyond the table leaves the text exactly as it was.
    if (index >= styles.size()) return;
    const Style& s = styles[index];
    text.setFont(s.font);
    text.setFontSize(s.fontSize);
    text.setColor(s.fontColor);
    if (s.ifShadow) {
        // An effect already on the object is recoloured, so styling the same label twice doesn't
        // stack a second shadow; the outline below works the same way.
        auto* shadow = text.gameObject()->getComponent<ui::Shadow>();
        if (!shadow) shadow = text.gameObject()->addComponent<ui::Shadow>();
        shadow->effectColor = s.shadowColor;
    }
    if (s.ifOutline) {
        auto* outline = text.gameObject()->getComponent<ui::Outline>();
        if (!outline) outline = text.gameObject()->addComponent<ui::Outline>();
        outline->effectColor = s.outlineColor;
    }
}

ui::Text* UiLook::label(GameObject* parent, const std::string& name, const std::string& text,
                        TextStyles style, ui::TextAnchor alignment) {
    auto* go = GameObject::create(name);
    go->transform()->setParent(parent->transform(), false);
    ui::rectTransformOf(go)->stretch(12, 6, 12, 6);
    auto* t = go->addComponent<ui::Text>();
    t->setText(text);
    t->setAlignment(alignment);
    // The text covers most of its parent, so it must let presses through to whatever lies beneath,
    // such as a button's plate.
    t->setRaycastTarget(false);
    applyStyle(*t, style);
    return t;
}

ui::Button* UiLook::button(GameObject* parent, const std::string& name, const std::string& caption,
                           glm::vec2 anchor, glm::vec2 size, glm::vec2 offset, ui::Color colour,
                           const std::string& labelName) {
    auto* go = element(parent, name, anchor, size, offset);
    auto* plate = go->addComponent<ui::Image>();
    plate->setColor(colour);
    auto* shadow = go->addComponent<ui::Shadow>();
    shadow->effectColor = ui::rgba8(0, 0, 0, 110);
    shadow->effectDistance = {3, -3};
    auto* b = go->addComponent<ui::Button>();
    b->setTargetGraphic(plate);
    auto* text = label(go, labelName.empty() ? name : labelName, caption, TextStyles::ButtonStyleA);
    // Caps the caption at 45% of the button's height: a height of 50 gives 22.5, cut to 22, while
    // a style with a smaller size keeps its own. This has to follow `label`, which sets the size
    // from the style.
    text->setFontSize(std::min(text->fontSize(), static_cast<int>(size.y * 0.45f)));
    text->setHorizontalOverflow(ui::HorizontalWrap::Overflow); // a caption stays on one line
    return b;
}

} // namespace game
