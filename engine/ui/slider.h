#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/selectable.h"

namespace Engine {

class RectTransform;

// A value between a minimum and a maximum, set by pressing or dragging along the slider. The fill
// grows from the start along the direction; the handle sits at the value.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  Event<float> onValueChanged;

  float MinValue() const { return minValue_; }
  void SetMinValue(float value);
  float MaxValue() const { return maxValue_; }
  void SetMaxValue(float value);
  bool WholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool whole);

  float Value() const;
  // Clamped to the range (and rounded for whole numbers); listeners hear only real changes.
  void SetValue(float value) { Set(value, true); }
  void SetValueWithoutNotify(float value) { Set(value, false); }
  float NormalizedValue() const;
  void SetNormalizedValue(float value);

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override { eventData.useDragThreshold = false; }

 protected:
  void OnEnable() override;
  void RemapReferences(const RefRemap& remap) override;

 private:
  void Set(float value, bool notify);
  float ClampValue(float value) const;
  void UpdateDrag(const PointerEventData& eventData);
  void UpdateVisuals();
  int Axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
  bool ReverseValue() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }

  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  bool wholeNumbers_ = false;
  float value_ = 0.0f;
};

}  // namespace Engine
