#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/rect.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/event_handlers.h"

namespace Engine {

class RectTransform;
class Scrollbar;

// Moves its content inside its viewport by dragging and the wheel. After a drag the content keeps
// its velocity and slows down (inertia); content dragged past its edges springs back (elastic), stops
// at them (clamped) or stays (unrestricted). Scroll bars follow the position and move it.
//
// Positions are the content's anchored position; bounds are compared in the viewport's space.
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Ref<RectTransform> content;
  // The visible area; this object's own rectangle when empty.
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  // Seconds the spring takes to bring over-dragged content back.
  float elasticity = 0.1f;
  bool inertia = true;
  // The part of the velocity kept after one second.
  float decelerationRate = 0.135f;
  float scrollSensitivity = 1.0f;
  Event<Vector2> onValueChanged;

  Vector2 Velocity() const { return velocity_; }
  void SetVelocity(Vector2 velocity) { velocity_ = velocity; }
  void StopMovement() { velocity_ = Vector2(0.0f); }
  bool Dragging() const { return dragging_; }

  // 0 shows the content's left/bottom end, 1 its right/top end.
  Vector2 NormalizedPosition() const { return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()}; }
  void SetNormalizedPosition(Vector2 position);
  float HorizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
  float VerticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

  Scrollbar* HorizontalScrollbar() const { return horizontalScrollbar_.Get(); }
  void SetHorizontalScrollbar(Scrollbar* scrollbar);
  Scrollbar* VerticalScrollbar() const { return verticalScrollbar_.Get(); }
  void SetVerticalScrollbar(Scrollbar* scrollbar);

  // The content's and the view's rectangles in the viewport's space, as last computed.
  Rect ContentBounds() const { return contentBounds_; }
  Rect ViewBounds() const { return viewBounds_; }

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnScroll(PointerEventData& eventData) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void RemapReferences(const RefRemap& remap) override;

 private:
  RectTransform* ViewRect() const;
  void EnsureLayoutHasRebuilt();
  void UpdateBounds();
  // How far the content must move to come back inside the view after moving by delta.
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentAnchoredPosition(Vector2 position);
  void SetNormalizedPosition(float value, int axis);
  void UpdateScrollbars(Vector2 offset);
  void Subscribe(Scrollbar* scrollbar, int axis, bool subscribe);
  void UpdatePrevData();

  Ref<Scrollbar> horizontalScrollbar_;
  Ref<Scrollbar> verticalScrollbar_;
  Vector2 velocity_{0.0f};
  bool dragging_ = false;
  bool scrolling_ = false;
  Vector2 pointerStartLocalCursor_{0.0f};
  Vector2 contentStartPosition_{0.0f};
  Rect viewBounds_;
  Rect contentBounds_;
  Rect prevViewBounds_;
  Rect prevContentBounds_;
  Vector2 prevPosition_{0.0f};
  bool hasPrevData_ = false;
};

}  // namespace Engine
