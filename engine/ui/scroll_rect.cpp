/*
 * Scrolls a content rectangle inside a view by moving the content's anchored position.
 * UpdateBounds measures both in the view's space and CalculateOffset tells how far the content
 * must move to cover the view again; dragging, the wheel and LateUpdate build on these two. A drag
 * places the content directly, while LateUpdate turns its movement into a velocity and, once
 * released, runs the spring or the inertia. LateUpdate also refreshes the scrollbars and raises
 * onValueChanged after a change. The bounds are cached, so they have to be measured again after a
 * move or layout change before an offset is taken.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/math/mathf.h"
#include "engine/scene/ref_remap.h"
#include "engine/time/time.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/scrollbar.h"

namespace Engine {

namespace {
// Below this speed (units a second) inertia and the spring stop instead of creeping forever.
constexpr float kRestSpeed = 1.0f;
// The dragged velocity follows the measured one with this rate a second.
constexpr float kVelocityFollowRate = 10.0f;

// How far content dragged `overStretching` past its edge is shown to move: less and less, never more
// than the view's size.
float RubberDelta(float overStretching, float viewSize) {
  // In a view of 100, an overshoot of 100 shows as 100 * (1 - 1 / 1.55), about 35.5, with the sign
  // of the overshoot.
  return (1.0f - (1.0f / ((std::abs(overStretching) * 0.55f / viewSize) + 1.0f))) * viewSize * Mathf::Sign(overStretching);
}
}  // namespace

RectTransform* ScrollRect::ViewRect() const {
  if (auto* view = viewport.Get()) return view;
  return &EnsureRectTransform(GameObject());
}

void ScrollRect::EnsureLayoutHasRebuilt() {
  if (auto* c = content.Get()) LayoutRebuilder::ForceRebuildLayoutImmediate(*c);
}

void ScrollRect::UpdateBounds() {
  auto* view = ViewRect();
  viewBounds_ = view->Rect();
  auto* c = content.Get();
  if (c == nullptr) {
    contentBounds_ = {};
    return;
  }
  // Inverted extremes let the first corner set both ends.
  Vector2 low(1e30f), high(-1e30f);
  const auto& viewTransform = view->Transform();
  // Taking all four corners keeps the bounds right when the content is rotated or scaled against
  // the view.
  for (const auto& corner : c->GetWorldCorners()) {
    const Vector2 local(viewTransform.InverseTransformPoint(corner));
    low = glm::min(low, local);
    high = glm::max(high, local);
  }
  Vector2 size = high - low;
  Vector2 center = (low + high) * 0.5f;
  // Content smaller than the view counts as view-sized, grown around its pivot, so it rests where
  // its pivot says (top-pivoted content stays at the top).
  const Vector2 pivot = c->Pivot();
  const Vector2 excess = viewBounds_.Size() - size;
  for (int axis = 0; axis < 2; ++axis) {
    if (excess[axis] > 0.0f) {
      // With a view of 100, content of 60 and a pivot of 1, the excess is 40 and the centre moves
      // down by 20, so the top edge stays where it was while the size grows to 100.
      center[axis] -= excess[axis] * (pivot[axis] - 0.5f);
      size[axis] = viewBounds_.Size()[axis];
    }
  }
  contentBounds_ = {center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset(0.0f);
  if (movementType == MovementType::Unrestricted) return offset;
  // The result is the correction to add after moving by `delta`. With the view at 0..100 and
  // content at 0..300, a delta of 20 leaves a gap at the low end and gives -20. UpdateBounds makes
  // the content at least view-sized, so one axis has a gap on one side at most.
  const Vector2 low = contentBounds_.Min() + delta;
  const Vector2 high = contentBounds_.Max() + delta;
  if (horizontal) {
    if (low.x > viewBounds_.XMin()) {
      offset.x = viewBounds_.XMin() - low.x;
    } else if (high.x < viewBounds_.XMax()) {
      offset.x = viewBounds_.XMax() - high.x;
    }
  }
  if (vertical) {
    if (high.y < viewBounds_.YMax()) {
      offset.y = viewBounds_.YMax() - high.y;
    } else if (low.y > viewBounds_.YMin()) {
      offset.y = viewBounds_.YMin() - low.y;
    }
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  auto* c = content.Get();
  if (c == nullptr) return;
  const Vector2 current = c->AnchoredPosition();
  // An axis that is switched off keeps its current position, whatever the caller asked for.
  if (!horizontal) position.x = current.x;
  if (!vertical) position.y = current.y;
  if (position != current) {
    c->SetAnchoredPosition(position);
    UpdateBounds();
  }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  // Pressing stops content that is still gliding, even if no drag follows.
  velocity_ = Vector2(0.0f);
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left || !IsActiveAndEnabled() || !content) return;
  UpdateBounds();
  auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*ViewRect(), eventData.position);
  if (!local) return;
  // Cursor and content positions are kept from the start of the drag, and OnDrag works from their
  // total difference, so nothing accumulates from one event to the next.
  pointerStartLocalCursor_ = *local;
  contentStartPosition_ = content->AnchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  if (!dragging_ || eventData.button != InputButton::Left || !IsActiveAndEnabled() || !content) return;
  auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*ViewRect(), eventData.position);
  if (!local) return;
  UpdateBounds();
  Vector2 position = contentStartPosition_ + (*local - pointerStartLocalCursor_);
  // The cached bounds describe where the content is now, so the delta is taken from its current
  // position and not from the drag's start.
  const Vector2 offset = CalculateOffset(position - content->AnchoredPosition());
  position += offset;
  if (movementType == MovementType::Elastic) {
    // The position is exactly at the edge here, and this puts back a softened part of the
    // overshoot. Dragged 100 past the edge of a view of 100, the offset is -100 and the content
    // ends about 35.5 past the edge.
    if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, viewBounds_.width);
    if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, viewBounds_.height);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
  if (!IsActiveAndEnabled() || !content) return;
  EnsureLayoutHasRebuilt();
  UpdateBounds();
  Vector2 delta = eventData.scrollDelta;
  // The wheel reports up as positive; moving the content down shows what is above.
  delta.y *= -1.0f;
  if (vertical && !horizontal) {
    // When one axis scrolls, the stronger wheel direction drives it, so a vertical wheel also
    // moves a horizontal list.
    if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
    delta.x = 0.0f;
  }
  if (horizontal && !vertical) {
    if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
    delta.y = 0.0f;
  }
  if (eventData.IsPointerMoving()) scrolling_ = true;
  Vector2 position = content->AnchoredPosition() + delta * scrollSensitivity;
  // Elastic content may pass the edge here; LateUpdate brings it back.
  if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->AnchoredPosition());
  SetContentAnchoredPosition(position);
  UpdateBounds();
}

void ScrollRect::LateUpdate() {
  auto* c = content.Get();
  if (c == nullptr) return;
  EnsureLayoutHasRebuilt();
  UpdateBounds();
  const float deltaTime = Time::UnscaledDeltaTime();
  Vector2 offset = CalculateOffset(Vector2(0.0f));
  // A frame without elapsed time must not reach the division by deltaTime below.
  if (deltaTime > 0.0f) {
    if (!dragging_ && (offset != Vector2(0.0f) || velocity_ != Vector2(0.0f))) {
      Vector2 position = c->AnchoredPosition();
      for (int axis = 0; axis < 2; ++axis) {
        if (movementType == MovementType::Elastic && offset[axis] != 0.0f) {
          float speed = velocity_[axis];
          // A wheel move flagged since the last LateUpdate makes the spring three times slower: an
          // elasticity of 0.1 acts as 0.3.
          const float smoothTime = scrolling_ ? elasticity * 3.0f : elasticity;
          position[axis] = Mathf::SmoothDamp(position[axis], position[axis] + offset[axis], speed, smoothTime, deltaTime);
          if (std::abs(speed) < kRestSpeed) speed = 0.0f;
          velocity_[axis] = speed;
        } else if (inertia) {
          // The power makes the decay independent of the frame rate: after one second the velocity
          // is multiplied by decelerationRate, however many frames that took.
          velocity_[axis] *= std::pow(decelerationRate, deltaTime);
          if (std::abs(velocity_[axis]) < kRestSpeed) velocity_[axis] = 0.0f;
          position[axis] += velocity_[axis] * deltaTime;
        } else {
          velocity_[axis] = 0.0f;
        }
      }
      if (movementType == MovementType::Clamped) {
        offset = CalculateOffset(position - c->AnchoredPosition());
        position += offset;
      }
      SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia) {
      // prevPosition_ still holds the position recorded earlier, so this has to run before
      // UpdatePrevData.
      const Vector2 measured = (c->AnchoredPosition() - prevPosition_) / deltaTime;
      // A frame of 0.02 seconds gives the measured velocity a weight of 0.2; the cap keeps frames
      // longer than 0.1 seconds from overshooting it.
      velocity_ = glm::mix(velocity_, measured, std::min(deltaTime * kVelocityFollowRate, 1.0f));
    }
  }
  if (!hasPrevData_ || viewBounds_ != prevViewBounds_ || contentBounds_ != prevContentBounds_ ||
      c->AnchoredPosition() != prevPosition_) {
    UpdateScrollbars(offset);
    onValueChanged.Raise(NormalizedPosition());
    // Recording after the event means that a move a handler makes through SetNormalizedPosition is
    // already included and does not by itself raise the event again.
    UpdatePrevData();
  }
  scrolling_ = false;
}

void ScrollRect::UpdatePrevData() {
  if (auto* c = content.Get()) prevPosition_ = c->AnchoredPosition();
  prevViewBounds_ = viewBounds_;
  prevContentBounds_ = contentBounds_;
  hasPrevData_ = true;
}

float ScrollRect::HorizontalNormalizedPosition() const {
  // With nothing hidden there is no range to divide by, so the result is one of the two ends.
  if (contentBounds_.width <= viewBounds_.width || contentBounds_.width - viewBounds_.width <= 0.0f) {
    return viewBounds_.XMin() > contentBounds_.XMin() ? 1.0f : 0.0f;
  }
  // Content 300 wide in a view of 100 hides 200; shifted 50 to the left it reads 50 / 200 = 0.25.
  return (viewBounds_.XMin() - contentBounds_.XMin()) / (contentBounds_.width - viewBounds_.width);
}

float ScrollRect::VerticalNormalizedPosition() const {
  if (contentBounds_.height <= viewBounds_.height || contentBounds_.height - viewBounds_.height <= 0.0f) {
    return viewBounds_.YMin() > contentBounds_.YMin() ? 1.0f : 0.0f;
  }
  // 0 is the bottom of the content and 1 the top.
  return (viewBounds_.YMin() - contentBounds_.YMin()) / (contentBounds_.height - viewBounds_.height);
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
  SetNormalizedPosition(position.x, 0);
  SetNormalizedPosition(position.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
  auto* c = content.Get();
  if (c == nullptr) return;
  EnsureLayoutHasRebuilt();
  UpdateBounds();
  const float hidden = contentBounds_.Size()[axis] - viewBounds_.Size()[axis];
  // The inverse of the normalized getters: 0.25 of 200 hidden units puts the content's low edge 50
  // below the view's.
  const float targetMin = viewBounds_.Min()[axis] - value * hidden;
  const float move = targetMin - contentBounds_.Min()[axis];
  if (std::abs(move) > 0.01f) {
    Vector2 position = c->AnchoredPosition();
    position[axis] += move;
    // Written directly and not through SetContentAnchoredPosition, so this also moves an axis that
    // is switched off for scrolling.
    c->SetAnchoredPosition(position);
    velocity_[axis] = 0.0f;
    UpdateBounds();
  }
}

void ScrollRect::UpdateScrollbars(Vector2 offset) {
  if (auto* bar = horizontalScrollbar_.Get()) {
    // The handle shows the visible share and shrinks with the overshoot: a view of 100 on content
    // of 400 gives 0.25, and 0.2 with an offset of 20. Empty content gets a full bar and avoids a
    // division by zero.
    bar->SetSize(contentBounds_.width > 0.0f
                     ? std::clamp((viewBounds_.width - std::abs(offset.x)) / contentBounds_.width, 0.0f, 1.0f)
                     : 1.0f);
    // A notifying set would come back through the handler that Subscribe adds and move the content
    // again.
    bar->SetValueWithoutNotify(HorizontalNormalizedPosition());
  }
  if (auto* bar = verticalScrollbar_.Get()) {
    bar->SetSize(contentBounds_.height > 0.0f
                     ? std::clamp((viewBounds_.height - std::abs(offset.y)) / contentBounds_.height, 0.0f, 1.0f)
                     : 1.0f);
    bar->SetValueWithoutNotify(VerticalNormalizedPosition());
  }
}

void ScrollRect::Subscribe(Scrollbar* scrollbar, int axis, bool subscribe) {
  if (scrollbar == nullptr) return;
  // Removal passes a newly bound handler, so it relies on two binds of the same object and method
  // comparing equal.
  const Event<float>::Handler handler = axis == 0 ? Bind(this, &ScrollRect::SetHorizontalNormalizedPosition)
                                                  : Bind(this, &ScrollRect::SetVerticalNormalizedPosition);
  if (subscribe) {
    scrollbar->onValueChanged.Add(handler);
  } else {
    scrollbar->onValueChanged.Remove(handler);
  }
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* scrollbar) {
  // The old bar is released before the reference is replaced. While this is disabled only the
  // reference changes, and OnEnable subscribes later.
  if (IsActiveAndEnabled()) Subscribe(horizontalScrollbar_.Get(), 0, false);
  horizontalScrollbar_ = scrollbar;
  if (IsActiveAndEnabled()) Subscribe(scrollbar, 0, true);
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* scrollbar) {
  if (IsActiveAndEnabled()) Subscribe(verticalScrollbar_.Get(), 1, false);
  verticalScrollbar_ = scrollbar;
  if (IsActiveAndEnabled()) Subscribe(scrollbar, 1, true);
}

void ScrollRect::OnEnable() {
  Subscribe(horizontalScrollbar_.Get(), 0, true);
  Subscribe(verticalScrollbar_.Get(), 1, true);
}

void ScrollRect::OnDisable() {
  Subscribe(horizontalScrollbar_.Get(), 0, false);
  Subscribe(verticalScrollbar_.Get(), 1, false);
  // A drag cut off here does not resume on enabling; OnDrag waits for a new OnBeginDrag.
  dragging_ = false;
  velocity_ = Vector2(0.0f);
}

void ScrollRect::RemapReferences(const RefRemap& remap) {
  // References are remapped one by one, so a new reference field needs its own line here.
  remap(content);
  remap(viewport);
  remap(horizontalScrollbar_);
  remap(verticalScrollbar_);
}

}  // namespace Engine
