/*
 * Builds the pieces of the in-game HUD in code: the canvas, bars, meters, highlights and the
 * control sets with their hints and touch controls. `hudCanvas` comes first, since the other parts
 * are parented to it or to a panel under it. Control sets, meters and highlights are created
 * inactive, and the caller switches them on when they apply.
 */
#include "content/common/HudParts.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ui_framework/TextPlate.h"
#include "game/ui_framework/UiLook.h"
#include "kits/touch/OnScreenControlsSwitch.h"
#include "kits/touch/TouchButton.h"
#include "kits/touch/TouchControls.h"
#include "kits/touch/VirtualJoystick.h"

namespace content::common {

using engine::GameObject;
using game::UiLook;
namespace ui = engine::ui;

// Sizes and offsets in the HUD are in units of a 1280 by 720 screen. The match of 0.5 weighs width
// and height equally when the real screen has another shape.
GameObject* hudCanvas() {
    auto* hud = GameObject::create("GamePlayHud");
    auto* canvas = hud->addComponent<ui::Canvas>();
    canvas->setScaleMode(ui::CanvasScaleMode::ScaleWithScreenSize);
    canvas->setReferenceResolution({1280, 720});
    canvas->setMatchWidthOrHeight(0.5f);
    canvas->setSortingOrder(10);
    return hud;
}

GameObject* stretchedPanel(GameObject* parent, const std::string& name) {
    auto* go = GameObject::create(name);
    go->transform()->setParent(parent->transform(), false);
    ui::rectTransformOf(go)->stretch();
    return go;
}

ui::Image* plate(GameObject* go, ui::Color colour) {
    auto* img = go->addComponent<ui::Image>();
    img->setColor(colour);
    return img;
}

ui::Slider* healthBar(GameObject* hud, glm::vec2 size, glm::vec2 offset, const std::string& name) {
    auto* bar = UiLook::element(hud, name, {0.f, 1.f}, size, offset);
    plate(bar, ui::Color{0.1f, 0.1f, 0.12f, 0.75f});
    // the fill grows inside an area inset from the track's border: at no health nothing of it is left
    auto* area = UiLook::element(bar, "fillArea", {0.f, 0.5f}, {size.x, size.y - 6});
    // Stretching with 3 units on each side replaces the size given above: a bar of 200 by 20
    // leaves an area of 194 by 14. The fill then stretches over that area, and the slider shortens
    // it with the value.
    ui::rectTransformOf(area)->stretch(3, 3, 3, 3);
    auto* fill = UiLook::element(area, "fill", {0.f, 0.5f}, {size.x - 6, size.y - 6});
    ui::rectTransformOf(fill)->stretch();
    plate(fill, ui::Color{0.2f, 0.85f, 0.3f, 1});
    auto* slider = bar->addComponent<ui::Slider>();
    slider->setFillRect(ui::rectTransformOf(fill));
    // The bar just shows a value; if it were interactable, the player could drag the health.
    slider->interactable = false;
    return slider;
}

namespace {

// The binding's screen name serves both as the object's name and as the button name that the touch
// component reports, so a press reaches the action through the same table. The caption is display
// text and can be changed freely.
GameObject* touchButton(GameObject* parent, kits::touch::Action action, const std::string& caption,
                        glm::vec2 offset) {
    const auto& b = kits::touch::InputBindings::of(action);
    auto* go = UiLook::element(parent, std::string(b.screenButton), {1.f, 0.f}, {96, 96}, offset);
    plate(go, ui::Color{0.1f, 0.2f, 0.4f, 0.55f});
    go->addComponent<kits::touch::TouchButton>()->buttonName = std::string(b.screenButton);
    UiLook::label(go, "caption", caption, game::TextStyles::ButtonStyleA)->setFontSize(16);
    return go;
}

// `h` and `v` name the axes that the stick drives. The pad takes the touches and the knob merely
// shows the deflection, so the knob is kept out of raycasts; otherwise it would catch the finger
// in the middle of the pad.
GameObject* joystick(GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset,
                     const char* h, const char* v) {
    auto* pad = UiLook::element(parent, name, anchor, {220, 220}, offset);
    plate(pad, ui::Color{0.1f, 0.15f, 0.3f, 0.35f});
    auto* knob = UiLook::element(pad, "knob", {0.5f, 0.5f}, {90, 90});
    plate(knob, ui::Color{0.8f, 0.9f, 1.f, 0.6f})->setRaycastTarget(false);
    auto* stick = pad->addComponent<kits::touch::VirtualJoystick>();
    stick->horizontalAxis = h;
    stick->verticalAxis = v;
    stick->knob = knob->transform();
    return pad;
}

void crosshairOn(GameObject* set) {
    auto* dot = UiLook::element(set, "crosshair", {0.5f, 0.5f}, {8, 8});
    plate(dot, ui::Color{1, 1, 1, 0.85f})->setRaycastTarget(false);
    // The first two offsets are the right and left ticks, drawn as flat bars; the other two are
    // upright. A 10 unit tick centred at 14 runs from 9 to 19, which leaves a gap of 5 round the
    // dot, whose half size is 4.
    const glm::vec2 off[4] = {{14, 0}, {-14, 0}, {0, 14}, {0, -14}};
    for (int k = 0; k < 4; ++k) {
        auto* tick = UiLook::element(set, "crosshairTick", {0.5f, 0.5f},
                                     k < 2 ? glm::vec2(10, 2) : glm::vec2(2, 10), off[k]);
        plate(tick, ui::Color{1, 1, 1, 0.85f})->setRaycastTarget(false);
    }
}

} // namespace

ControlSet controlSet(GameObject* hud, const std::string& name, const std::string& keys,
                      const std::vector<std::pair<kits::touch::Action, std::string>>& buttons,
                      bool crosshair) {
    ControlSet s;
    s.root = stretchedPanel(hud, name);
    auto* hintHolder = UiLook::element(s.root, "controlsHint", {0.5f, 0.f}, {1240, 40}, {0, 30});
    auto* hint = UiLook::label(hintHolder, "hintText", keys, game::TextStyles::ContentStyleC);
    hint->setFontSize(18);
    game::TextPlate::behind(hint); // readable over a pale road
    // Key hints are of no use on a touch screen. This is decided once, when the set is built, and
    // isn't updated here afterwards.
    hintHolder->setActive(!kits::touch::TouchControls::visible());
    if (crosshair) crosshairOn(s.root);
    auto* onScreen = stretchedPanel(s.root, "OnScreen");
    onScreen->addComponent<kits::touch::OnScreenControlsSwitch>();
    auto* touch = stretchedPanel(onScreen, "TouchControls");
    s.stick = joystick(touch, "MoveStick", {0.f, 0.f}, {170, 190}, "Horizontal", "Vertical");
    s.look = joystick(touch, "LookPad", {1.f, 0.f}, {-470, 190}, "LookX", "LookY");
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // Buttons fill rows of three from the bottom right corner, leftwards and then up. Button 4
        // is in column 1 of row 1, at offset (-178, 178). The order of `buttons` thus decides what
        // lies nearest the thumb.
        const float col = static_cast<float>(i % 3), row = static_cast<float>(i / 3);
        s.buttons.push_back(
            touchButton(touch, buttons[i].first, buttons[i].second, {-70 - col * 108, 70 + row * 108}));
    }
    // Hidden until the caller activates `root`, so several sets can be built over one another and
    // shown one at a time.
    s.root->setActive(false);
    return s;
}

// Gives back two things: the value's text as the result and the whole plate through `holder`.
// Setting the text doesn't show the meter; the caller has to activate `holder` as well.
ui::Text* meter(GameObject* hud, const std::string& name, const std::string& caption, glm::vec2 offset,
                GameObject*& holder) {
    holder = UiLook::element(hud, name, {0.5f, 1.f}, {220, 86}, offset);
    plate(holder, ui::Color{0.05f, 0.08f, 0.16f, 0.6f});
    auto* capHolder = UiLook::element(holder, "caption", {0.5f, 1.f}, {220, 30}, {0, -18});
    UiLook::label(capHolder, "captionText", caption, game::TextStyles::ContentStyleA)->setFontSize(18);
    auto* valueHolder = UiLook::element(holder, "value", {0.5f, 0.f}, {220, 50}, {0, 28});
    auto* t = UiLook::label(valueHolder, "valueText", "", game::TextStyles::HeadingStyleA);
    t->setFontSize(34);
    holder->setActive(false);
    return t;
}

GameObject* highlight(GameObject* over, const std::string& name) {
    auto* h = UiLook::element(over, name, {0.5f, 0.5f}, {0, 0});
    // Negative margins push the frame 10 units beyond each edge of the element it covers, and it
    // follows that element's size. With raycasts off, presses still reach the control underneath.
    ui::rectTransformOf(h)->stretch(-10, -10, -10, -10);
    plate(h, ui::Color{1.f, 0.85f, 0.1f, 0.35f})->setRaycastTarget(false);
    h->setActive(false);
    return h;
}

// The order gives the places in `controlSet`'s grid: FIRE lands in the corner, ROLL at the left
// end of the bottom row, and AIM, number 7, in the middle of the third row.
std::vector<std::pair<kits::touch::Action, std::string>> robotButtons() {
    using kits::touch::Action;
    return {{Action::Fire, "FIRE"},     {Action::Jump, "JUMP"},     {Action::Roll, "ROLL"},
            {Action::Sprint, "SPRINT"}, {Action::MeleeWeak, "HIT"}, {Action::MeleeStrong, "SMASH"},
            {Action::PowerUp, "POWER"}, {Action::Aim, "AIM"}};
}

} // namespace content::common
