#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Color.h"

namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui

namespace game {

/// A backing plate for a HUD label, sized to the label's text: the label's holder (the element the label
/// fills) gets a translucent dark plate that grows and shrinks with the text, from the edge the text is
/// aligned to, and disappears while the text is empty. HUD text stays readable over pale streets.
class TextPlate : public engine::Behaviour {
public:
    /// The label the plate is sized to.
    engine::Ref<engine::ui::Text> text;
    /// The plate (on this object).
    engine::Ref<engine::ui::Image> plate;
    /// Space between the text and the plate's edges, in reference units.
    float padding = 10.f;

    /// Puts a plate of `colour` behind `label` (on its holder); answers the plate's component.
    static TextPlate* behind(engine::ui::Text* label,
                             engine::ui::Color colour = {0.03f, 0.06f, 0.12f, 0.62f});
    /// Sizes the plate to the text now (done every frame after the texts are written).
    void fit();

protected:
    void lateUpdate() override;

private:
    bool placed_ = false;
    float anchorEdge_ = 0; // the x the plate keeps: its left edge, centre or right edge by the alignment
};

} // namespace game
