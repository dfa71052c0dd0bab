/*
 * Keeps a list of snap positions, one per active child of the content, and moves the scroll view
 * between them. A drag arrives through the three handlers. Its end either snaps at once or leaves
 * Update to wait until the view is slow enough, and Snap then picks the target that Update eases
 * towards. The SetPosition family skips the drag and starts the same glide, or jumps. canSnapp_
 * marks a running glide, checkVelocity_ the wait before one, and disableAfterEnd_ a glide that
 * ends by switching everything off and ignores drags until then.
 */
#include "game/foundation/scroll/scroll_rect_helper.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/text.h"
#include "game/foundation/scroll/scrollbar_helper.h"

namespace Utils::UI {
namespace {

// The glide covers a fraction of the remaining distance each frame, so it needs a tolerance to
// end. A gap of 0.5 shrinking by a tenth per frame falls within this one after 59 frames.
constexpr float kArrivedWithin = 0.001f;
// A flick slower than this along the axis counts as no flick when choosing the next item.
constexpr float kFlickThreshold = 1.0f;
// Where a single item sits: it cannot scroll, so it rests at the start of its axis.
constexpr float kSingleHorizontal = 0.0f;
constexpr float kSingleVertical = 1.0f;

}  // namespace

// Looks the view up again whenever the reference is empty, and connects the scrollbars anew each
// time a view is found.
Engine::ScrollRect* ScrollRectHelper::Scroll() {
  if (!scrollLookedUp_ || !scroll_) {
    scrollLookedUp_ = true;
    scroll_ = GetComponent<Engine::ScrollRect>();
    if (auto* scroll = scroll_.Get()) ConnectScrollbars(*scroll);
  }
  return scroll_.Get();
}

void ScrollRectHelper::ConnectScrollbars(Engine::ScrollRect& scroll) {
  if (scroll.vertical) {
    if (auto* bar = scroll.VerticalScrollbar()) {
      if (auto* helper = bar->GameObject().GetComponent<ScrollbarHelper>()) helper->Init(*this);
    }
  }
  if (scroll.horizontal) {
    if (auto* bar = scroll.HorizontalScrollbar()) {
      if (auto* helper = bar->GameObject().GetComponent<ScrollbarHelper>()) helper->Init(*this);
    }
  }
}

bool ScrollRectHelper::Vertical() {
  auto* scroll = Scroll();
  return scroll != nullptr && scroll->vertical;
}

float ScrollRectHelper::normalizedPosition() {
  auto* scroll = Scroll();
  if (scroll == nullptr) return 0.0f;
  return scroll->vertical ? scroll->VerticalNormalizedPosition() : scroll->HorizontalNormalizedPosition();
}

void ScrollRectHelper::SetNormalizedPosition(float value) {
  auto* scroll = Scroll();
  if (scroll == nullptr) return;
  if (scroll->vertical) {
    scroll->SetVerticalNormalizedPosition(value);
  } else {
    scroll->SetHorizontalNormalizedPosition(value);
  }
}

float ScrollRectHelper::velocity() {
  auto* scroll = Scroll();
  return scroll == nullptr ? 0.0f : std::hypot(scroll->Velocity().x, scroll->Velocity().y);
}

// The list is rebuilt only when the number of active children changes; swapping one child for
// another keeps it. Without a view or content it is empty.
const std::vector<float>& ScrollRectHelper::SnapPositions() {
  auto* scroll = Scroll();
  auto* content = scroll == nullptr ? nullptr : scroll->content.Get();
  if (content == nullptr) {
    snapPositions_.clear();
    return snapPositions_;
  }
  auto& parent = content->Transform();
  int count = 0;
  for (std::size_t i = 0; i < parent.ChildCount(); ++i) count += parent.GetChild(i).GameObject().ActiveSelf() ? 1 : 0;
  if (count == lastChildCount_) return snapPositions_;
  // Stored before the event below, so a handler that asks for ItemsCount gets the new list instead
  // of starting another rebuild.
  lastChildCount_ = count;
  const bool vertical = scroll->vertical;
  snapPositions_.assign(static_cast<std::size_t>(count), 0.0f);
  if (count == 1) {
    snapPositions_[0] = vertical ? kSingleVertical : kSingleHorizontal;
  } else {
    // Five items give a step of 0.25: 0, 0.25, 0.5, 0.75, 1 when horizontal, and the reverse when
    // vertical. With no items the loop does not run and the list stays empty.
    const float step = 1.0f / static_cast<float>(count - 1);
    for (int i = 0; i < count; ++i) snapPositions_[i] = vertical ? 1.0f - step * i : step * i;
  }
  ItemsCountChanged.Raise(count);
  Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
  return snapPositions_;
}

float ScrollRectHelper::GetNearestSnappTarget(float position) {
  const auto& positions = SnapPositions();
  if (positions.empty()) return position;
  int nearest = 0;
  for (int i = 1; i < static_cast<int>(positions.size()); ++i) {
    if (std::abs(positions[i] - position) < std::abs(positions[nearest] - position)) nearest = i;
  }
  snappTargetIndex_ = nearest;
  return positions[nearest];
}

// With five horizontal items, position 0.55 and x velocity -200, the nearest is index 2 at 0.5 and
// the result is index 3 at 0.75. From 0.45 the same flick already heads for 0.5, so index 2 stays.
float ScrollRectHelper::GetNextSnappTargetByVelocity() {
  const float position = normalizedPosition();
  const float target = GetNearestSnappTarget(position);
  const auto& positions = SnapPositions();
  // A filled list also means Scroll() found a view, which is why its result is used below without
  // a null check.
  if (positions.empty()) return position;
  auto* scroll = Scroll();
  const float along = Vertical() ? scroll->Velocity().y : scroll->Velocity().x;
  int index = snappTargetIndex_;
  if (along > kFlickThreshold && position < target) {
    --index;
  } else if (position > target && along < -kFlickThreshold) {
    ++index;
  }
  snappTargetIndex_ = std::clamp(index, 0, static_cast<int>(positions.size()) - 1);
  return positions[snappTargetIndex_];
}

// Stops a running glide or a pending wait, so that Update does not pull the list against the drag.
void ScrollRectHelper::OnBeginDrag(Engine::PointerEventData&) {
  // A move that switches the list off when it arrives owns the list until then.
  if (canSnapp_ && disableAfterEnd_) return;
  isDrag_ = false;
  canSnapp_ = false;
  checkVelocity_ = false;
  BeginDragValueEvent.Raise(normalizedPosition());
}

void ScrollRectHelper::OnDrag(Engine::PointerEventData&) {
  if (canSnapp_ && disableAfterEnd_) return;
  isDrag_ = true;
  if (!snappToItemPos) return;
  GetNearestSnappTarget(normalizedPosition());
  // Dragging within the reach of one item raises nothing; the events go out only when another item
  // becomes the nearest.
  if (snappTargetIndex_ != lastSnappTargetIndex_) {
    lastSnappTargetIndex_ = snappTargetIndex_;
    ChangeIndexEvent.Raise(snappTargetIndex_);
    ItemIndexRefreshed.Raise(snappTargetIndex_);
  }
}

void ScrollRectHelper::OnEndDrag(Engine::PointerEventData&) {
  if (canSnapp_ && disableAfterEnd_) return;
  if (!snappToItemPos) {
    isDrag_ = false;
    EndDragValueEvent.Raise(normalizedPosition());
    return;
  }
  if (minVelocityToSnap > 0.0f) {
    // Update calls Snap once the view has slowed down, so the end events are delayed until then as
    // well.
    checkVelocity_ = true;
    return;
  }
  Snap();
}

void ScrollRectHelper::Snap() {
  snappTarget_ = GetNextSnappTargetByVelocity();
  // Set before the events, so a handler that jumps elsewhere can still cancel this glide.
  canSnapp_ = true;
  EndDragIndexEvent.Raise(snappTargetIndex_);
  ItemIndexRefreshed.Raise(snappTargetIndex_);
  isDrag_ = false;
  EndDragValueEvent.Raise(normalizedPosition());
}

void ScrollRectHelper::Update() {
  if (checkVelocity_) {
    if (velocity() <= minVelocityToSnap) {
      checkVelocity_ = false;
      Snap();
    }
    return;
  }
  if (!canSnapp_) return;
  // At speed 5 a frame of 0.02 s covers a tenth of the remaining distance. One of 0.25 s would
  // give 1.25, and the cap makes it land on the target instead of passing it.
  const float factor = std::min(Engine::Time::SmoothDeltaTime() * snappSpeed, 1.0f);
  SetNormalizedPosition(Engine::Mathf::Lerp(normalizedPosition(), snappTarget_, factor));
  if (std::abs(normalizedPosition() - snappTarget_) > kArrivedWithin) return;
  canSnapp_ = false;
  if (disableAfterEnd_) {
    disableAfterEnd_ = false;
    SetEnabledHelper(false);
  }
}

void ScrollRectHelper::StartSnapMovement(float target, bool disableAtEnd) {
  snappTarget_ = target;
  canSnapp_ = true;
  // A wait left over from a drag would hold Update back and then replace this target through Snap.
  checkVelocity_ = false;
  disableAfterEnd_ = disableAtEnd;
}

void ScrollRectHelper::Jump(float position) {
  canSnapp_ = false;
  checkVelocity_ = false;
  // Leftover inertia would otherwise carry the view away from the new position.
  if (auto* scroll = Scroll()) scroll->StopMovement();
  SetNormalizedPosition(position);
}

// Out-of-range indices are clamped: with five items, 9 becomes 4. An empty list switches the
// helper off and raises no index event.
void ScrollRectHelper::SetPosition(int index, bool now, bool disableAtEnd) {
  SetEnabledHelper(true);
  const auto& positions = SnapPositions();
  if (positions.empty()) {
    SetEnabledHelper(false);
    return;
  }
  // Cancels the switch-off still pending from an earlier move; StartSnapMovement sets it again if
  // this one asks for it.
  disableAfterEnd_ = false;
  lastSnappTargetIndex_ = snappTargetIndex_;
  snappTargetIndex_ = std::clamp(index, 0, static_cast<int>(positions.size()) - 1);
  ItemIndexRefreshed.Raise(snappTargetIndex_);
  const float target = positions[snappTargetIndex_];
  if (!now) {
    StartSnapMovement(target, disableAtEnd);
    return;
  }
  Jump(target);
  if (disableAtEnd) SetEnabledHelper(false);
}

// The end event goes out as soon as the move is started, not on arrival, and also when the list is
// empty.
void ScrollRectHelper::SetPositionWithEndEvent(int index, bool now, bool disableAtEnd) {
  SetPosition(index, now, disableAtEnd);
  EndDragIndexEvent.Raise(snappTargetIndex_);
}

int ScrollRectHelper::SetNextPosition(int steps) {
  // Keeps the upper bound at 0 for an empty list, since std::clamp needs a range that is not
  // reversed.
  const int last = std::max(ItemsCount() - 1, 0);
  const int index = std::clamp(snappTargetIndex_ + steps, 0, last);
  SetPosition(index);
  return index;
}

int ScrollRectHelper::SetPreviousPosition(int steps) { return SetNextPosition(-steps); }

// The value may lie between items and is used as given; the target index does not change.
void ScrollRectHelper::SetPositionValue(float value, bool now) {
  if (SnapPositions().empty()) {
    SetEnabledHelper(false);
    return;
  }
  disableAfterEnd_ = false;
  SetEnabled(true);
  if (now) {
    Jump(value);
  } else {
    StartSnapMovement(value, false);
  }
}

void ScrollRectHelper::SetMovementActive(bool active) {
  if (active) {
    SetEnabledHelper(true);
    return;
  }
  if (auto* scroll = Scroll()) scroll->StopMovement();
  checkVelocity_ = false;
  canSnapp_ = false;
  SetEnabledHelper(false);
}

void ScrollRectHelper::SetEnabledHelper(bool enabled) {
  SetEnabled(enabled);
  auto* scroll = Scroll();
  if (scroll == nullptr) return;
  scroll->SetEnabled(enabled);
  auto* view = scroll->viewport.Get();
  // Without a viewport this object's own graphic is switched. A text takes precedence, and an
  // image is touched only when there is no text.
  auto& viewObject = view != nullptr ? view->GameObject() : GameObject();
  if (auto* text = viewObject.GetComponent<Engine::Text>()) {
    text->raycastTarget = enabled;
  } else if (auto* image = viewObject.GetComponent<Engine::Image>()) {
    image->raycastTarget = enabled;
  }
}

}  // namespace Utils::UI
