#pragma once

#include <vector>

#include "engine/core/delegate.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/scroll_rect.h"

namespace Utils::UI {

// Turns the scroll view on its object into a paged list: after a drag (or a call) it glides to the
// nearest item, or the next one in the flick's direction, and reports item indices. Items are the
// active children of the view's content; with n items the snap positions are evenly spread over the
// normalised range, index 0 at the left or the top.
class ScrollRectHelper : public Engine::Behaviour,
                         public Engine::IBeginDragHandler,
                         public Engine::IDragHandler,
                         public Engine::IEndDragHandler {
 public:
  using DragValueEventHandler = Engine::Delegate<void(float)>;
  using ChangeIndexEventHandler = Engine::Delegate<void(int)>;

  bool snappToItemPos = false;
  float snappSpeed = 5.0f;
  // In the view's velocity units (pixels per second); 0 snaps as soon as the drag ends.
  float minVelocityToSnap = 100.0f;

  Engine::Event<float> BeginDragValueEvent;
  Engine::Event<float> EndDragValueEvent;
  Engine::Event<int> ChangeIndexEvent;
  Engine::Event<int> EndDragIndexEvent;
  Engine::Event<int> ItemsCountChanged;
  Engine::Event<int> ItemIndexRefreshed;

  void SetPosition(int index, bool now = false, bool disableAtEnd = false);
  void SetPositionWithEndEvent(int index, bool now = false, bool disableAtEnd = false);
  int SetNextPosition(int steps = 1);
  int SetPreviousPosition(int steps = 1);
  void SetPositionValue(float value, bool now = false);
  void SetMovementActive(bool active);

  // This component, its scroll view and the viewport's hit-testing together.
  bool enabledHelper() const { return Enabled(); }
  void SetEnabledHelper(bool enabled);
  float normalizedPosition();
  void SetNormalizedPosition(float value);
  float velocity();

  int ItemsCount() { return static_cast<int>(SnapPositions().size()); }
  int GetCurrentTargetIndex() const { return snappTargetIndex_; }
  int GetLastTargetIndex() const { return lastSnappTargetIndex_; }
  // The snap position nearest to `position` (the lower index on a tie); its index becomes the target.
  float GetNearestSnappTarget(float position);
  // The nearest target, moved one item in the flick's direction when the flick points away from it.
  float GetNextSnappTargetByVelocity();
  bool IsSnapping() const { return canSnapp_; }
  bool IsWaitingForSlowDown() const { return checkVelocity_; }

  Engine::ScrollRect* Scroll();

  void OnBeginDrag(Engine::PointerEventData& eventData) override;
  void OnDrag(Engine::PointerEventData& eventData) override;
  void OnEndDrag(Engine::PointerEventData& eventData) override;

 protected:
  void Update() override;

 private:
  const std::vector<float>& SnapPositions();
  bool Vertical();
  void Snap();
  void StartSnapMovement(float target, bool disableAtEnd);
  void Jump(float position);
  void ConnectScrollbars(Engine::ScrollRect& scroll);

  Engine::Ref<Engine::ScrollRect> scroll_;
  bool scrollLookedUp_ = false;
  bool isDrag_ = false;
  bool canSnapp_ = false;
  float snappTarget_ = 0.0f;
  int snappTargetIndex_ = 0;
  int lastSnappTargetIndex_ = 0;
  bool checkVelocity_ = false;
  bool disableAfterEnd_ = false;
  int lastChildCount_ = -1;
  std::vector<float> snapPositions_;
};

}  // namespace Utils::UI
