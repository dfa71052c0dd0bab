/*
 * Keeps a handle's anchors in step with a value and a size, and turns drags of the handle back
 * into a value. A drag begins by recording where the handle was gripped; each later move subtracts
 * that grip, converts the pointer's place on the track to 0..1 and goes through Set, which redraws
 * the handle before it tells listeners.
 */
#include "engine/ui/scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ref_remap.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace Engine {

float Scrollbar::Value() const {
  float value = std::clamp(value_, 0.0f, 1.0f);
  // Snapping happens on reading, so value_ keeps the raw number. With 5 steps, 0.3 becomes
  // round(1.2) / 4 = 0.25.
  if (numberOfSteps > 1) value = std::round(value * (numberOfSteps - 1)) / (numberOfSteps - 1);
  return value;
}

void Scrollbar::SetSize(float size) {
  size_ = std::clamp(size, 0.0f, 1.0f);
  UpdateVisuals();
}

// Compares the snapped values before and after, so a move within one step stores the new number
// but raises no event.
void Scrollbar::Set(float value, bool notify) {
  const float previous = Value();
  value_ = value;
  const float current = Value();
  UpdateVisuals();
  if (notify && current != previous) onValueChanged.Raise(current);
}

void Scrollbar::UpdateVisuals() {
  auto* handle = handleRect.Get();
  if (handle == nullptr) return;
  const int axis = Axis();
  // The handle can only travel over the part it does not cover: size 0.2 and value 0.5 give
  // movement 0.4 and anchors 0.4 to 0.6.
  const float movement = Value() * (1.0f - size_);
  Vector2 low(0.0f), high(1.0f);
  if (Reverse()) {
    low[axis] = 1.0f - movement - size_;
    high[axis] = 1.0f - movement;
  } else {
    low[axis] = movement;
    high[axis] = movement + size_;
  }
  handle->SetAnchorMin(low);
  handle->SetAnchorMax(high);
}

void Scrollbar::OnBeginDrag(PointerEventData& eventData) {
  // A press outside the handle keeps this zero offset, so the handle centres on the pointer.
  offset_ = Vector2(0.0f);
  auto* handle = handleRect.Get();
  if (handle == nullptr || !IsInteractable()) return;
  // Where the press was, not where the drag began: the drag starts a few pixels later.
  if (auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*handle, eventData.pressPosition)) {
    if (handle->Rect().Contains(*local)) offset_ = *local - handle->Rect().Center();
  }
}

void Scrollbar::OnDrag(PointerEventData& eventData) {
  auto* handle = handleRect.Get();
  if (handle == nullptr || !IsActiveAndEnabled() || !IsInteractable()) return;
  auto* track = handle->ParentRect();
  if (track == nullptr) return;
  const auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*track, eventData.position);
  if (!local) return;
  const int axis = Axis();
  const auto trackRect = track->Rect();
  const float handleLength = trackRect.Size()[axis] * size_;
  const float travel = trackRect.Size()[axis] - handleLength;
  // A handle as long as its track cannot move, and the division below would be by zero.
  if (travel <= 0.0f) return;
  // Position of the handle's near edge along the track. On a track 100 long with size 0.2 and no
  // offset, a pointer 60 from the start gives 60 - 10 = 50, and 50 / 80 = 0.625.
  const float handleStart = ((*local)[axis] - offset_[axis]) - trackRect.Min()[axis] - handleLength * 0.5f;
  float value = std::clamp(handleStart / travel, 0.0f, 1.0f);
  if (Reverse()) value = 1.0f - value;
  SetValue(value);
}

void Scrollbar::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Scrollbar::RemapReferences(const RefRemap& remap) {
  Selectable::RemapReferences(remap);
  remap(handleRect);
}

}  // namespace Engine
