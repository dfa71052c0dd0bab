/*
 * Holds a value within two limits and maps it to and from a 0..1 position along a track. Presses
 * and drags become a normalized position, then a value in the range, and end in Set, which clamps,
 * stores, moves the fill and handle and finally notifies. Changing a limit or the rounding runs
 * the stored value through the same path.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/scene/ref_remap.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace Engine {

// Setting the stored value again fits it to the new limit and may notify. The maximum works alike:
// with 8 stored, lowering it from 10 to 5 stores 5 and raises the event.
void Slider::SetMinValue(float value) {
  minValue_ = value;
  Set(value_, true);
}
void Slider::SetMaxValue(float value) {
  maxValue_ = value;
  Set(value_, true);
}
void Slider::SetWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  Set(value_, true);
}

float Slider::ClampValue(float value) const {
  // The limits are sorted first because std::clamp requires low <= high; a minimum above the
  // maximum is thus accepted, and the slider runs from the larger number to the smaller.
  float clamped = std::clamp(value, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
  if (wholeNumbers_) clamped = std::round(clamped);
  return clamped;
}

float Slider::Value() const { return ClampValue(value_); }

float Slider::NormalizedValue() const {
  // With equal limits there is no range to measure a position in, so the slider rests at its
  // start.
  if (Mathf::Approximately(minValue_, maxValue_)) return 0.0f;
  return Mathf::InverseLerp(minValue_, maxValue_, Value());
}

void Slider::SetNormalizedValue(float value) { SetValue(Mathf::Lerp(minValue_, maxValue_, value)); }

// The event comes last, so listeners that read the slider find the new value and anchors already
// in place.
void Slider::Set(float value, bool notify) {
  const float next = ClampValue(value);
  const bool changed = next != value_;
  value_ = next;
  UpdateVisuals();
  if (changed && notify) onValueChanged.Raise(value_);
}

void Slider::UpdateVisuals() {
  const int axis = Axis();
  const float normalized = NormalizedValue();
  if (auto* fill = fillRect.Get()) {
    Vector2 low(0.0f), high(1.0f);
    if (ReverseValue()) {
      // At 0.3 a reversed fill spans anchors 0.7 to 1, a normal one 0 to 0.3.
      low[axis] = 1.0f - normalized;
    } else {
      high[axis] = normalized;
    }
    fill->SetAnchorMin(low);
    fill->SetAnchorMax(high);
  }
  if (auto* handle = handleRect.Get()) {
    Vector2 low(0.0f), high(1.0f);
    // Both anchors share one point along the axis, so the handle's length there does not come from
    // the anchors.
    low[axis] = high[axis] = ReverseValue() ? 1.0f - normalized : normalized;
    handle->SetAnchorMin(low);
    handle->SetAnchorMax(high);
  }
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
  // The handle moves inside its parent; without a handle the fill's parent is the track.
  RectTransform* track = nullptr;
  if (auto* handle = handleRect.Get()) track = handle->ParentRect();
  if (track == nullptr) {
    if (auto* fill = fillRect.Get()) track = fill->ParentRect();
  }
  if (track == nullptr) return;
  const auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*track, eventData.position);
  if (!local) return;
  const int axis = Axis();
  const auto rect = track->Rect();
  if (rect.Size()[axis] <= 0.0f) return;
  // On a track from -100 to 100, a pointer at -50 gives 50 / 200 = 0.25; with limits 10 and 20 the
  // value becomes 12.5.
  float normalized = std::clamp(((*local)[axis] - rect.Min()[axis]) / rect.Size()[axis], 0.0f, 1.0f);
  if (ReverseValue()) normalized = 1.0f - normalized;
  SetNormalizedValue(normalized);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
  // The base call goes first so that selection and the pressed state are set before the value
  // jumps to the pointer.
  Selectable::OnPointerDown(eventData);
  if (eventData.button == InputButton::Left && IsActiveAndEnabled() && IsInteractable()) UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
  if (eventData.button == InputButton::Left && IsActiveAndEnabled() && IsInteractable()) UpdateDrag(eventData);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  // Fits the stored value to the limits and places the fill and handle without raising the event.
  Set(value_, false);
}

void Slider::RemapReferences(const RefRemap& remap) {
  Selectable::RemapReferences(remap);
  remap(fillRect);
  remap(handleRect);
}

}  // namespace Engine
