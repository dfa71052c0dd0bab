#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/selectable.h"

namespace Engine {

class RectTransform;

// A handle that covers `size` of its track and sits at `value` (0 at the start, 1 at the end). A
// scroll view sets both and listens to the value.
class Scrollbar : public Selectable, public IBeginDragHandler, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  // 0 or 1: continuous; more: the value snaps to that many steps.
  int numberOfSteps = 0;
  Event<float> onValueChanged;

  float Value() const;
  void SetValue(float value) { Set(value, true); }
  void SetValueWithoutNotify(float value) { Set(value, false); }
  float Size() const { return size_; }
  void SetSize(float size);

  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override { eventData.useDragThreshold = false; }

 protected:
  void OnEnable() override;
  void RemapReferences(const RefRemap& remap) override;

 private:
  void Set(float value, bool notify);
  void UpdateVisuals();
  int Axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
  bool Reverse() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }

  float value_ = 0.0f;
  float size_ = 0.2f;
  // Where inside the handle the pointer took hold, so the handle does not jump to centre the pointer.
  Vector2 offset_{0.0f};
};

}  // namespace Engine
