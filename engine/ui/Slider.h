#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

/// A bar with a value between a minimum and a maximum that the player sets by pressing or dragging along it.
class Slider : public Behaviour, public PointerHandler {
public:
    /// Lowest value.
    float minValue() const { return min_; }
    /// Highest value.
    float maxValue() const { return max_; }
    /// Sets the range (the value is clamped into it).
    void setRange(float min, float max);
    /// Whether values are rounded to whole numbers.
    bool wholeNumbers() const { return whole_; }
    /// Sets whether values are rounded.
    void setWholeNumbers(bool on);
    /// Current value.
    float value() const { return value_; }
    /// Sets the value (clamped, rounded when whole); raises `onValueChanged` when it changes.
    void setValue(float v);
    /// Sets the value without raising `onValueChanged`.
    void setValueWithoutNotify(float v);
    /// The value as a fraction of the range.
    float normalizedValue() const;
    /// Sets the value from a fraction of the range.
    void setNormalizedValue(float f) { setValue(min_ + (max_ - min_) * f); }
    /// Whether the player can change it.
    bool interactable = true;
    /// Raised with the new value when it changes.
    Event<float> onValueChanged;

    /// The rectangle stretched from the left to the value (none: no fill).
    void setFillRect(RectTransform* r);
    /// The rectangle placed at the value (none: no handle).
    void setHandleRect(RectTransform* r);

    void onPointerDown(PointerEventData&) override;
    bool handlesDrag() const override { return true; }
    void onDrag(PointerEventData&) override;

private:
    void set(float v, bool notify);
    void updateVisuals();
    void fromPointer(const PointerEventData& e);
    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
    Ref<RectTransform> fill_;
    Ref<RectTransform> handle_;
};

} // namespace engine::ui
