/*
 * Turns the frame's mouse or touch state into handler calls on scene objects. For each pointer it
 * updates a PointerEventData kept in pointers_, raycasts to find the object underneath, then runs
 * press and release, hover and drag in that order. These steps communicate through that data: a
 * press picks the click and drag targets, ProcessDrag may cancel the click, and the release
 * settles and clears both. The mouse entry stays between frames, while a finger's entry is erased
 * when its touch ends.
 */
#include "engine/scene/standalone_input_module.h"

#include <glm/glm.hpp>

#include "engine/scene/event_system.h"
#include "engine/time/time.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/execute_events.h"

namespace Engine {

namespace {
using namespace ExecuteEvents;

SceneObject* ParentObject(SceneObject* object) {
  auto* parent = object->Transform().Parent();
  return parent == nullptr ? nullptr : &parent->GameObject();
}

// Nearest object that is a or b itself or an ancestor of both. Null when the two share no ancestor
// or when either is null.
SceneObject* FindCommonRoot(SceneObject* a, SceneObject* b) {
  for (auto* x = a; x != nullptr; x = ParentObject(x)) {
    for (auto* y = b; y != nullptr; y = ParentObject(y)) {
      if (x == y) return x;
    }
  }
  return nullptr;
}

bool ShouldStartDrag(const PointerEventData& data, int threshold) {
  if (!data.useDragThreshold) return true;
  const Vector2 moved = data.pressPosition - data.position;
  // Compares squared lengths, which needs no square root. With a threshold of 10, a move of (6, 8)
  // gives 36 + 64 = 100 and just starts the drag.
  return glm::dot(moved, moved) >= static_cast<float>(threshold) * static_cast<float>(threshold);
}
}  // namespace

// The result points into pointers_, so it must not be kept: a finger's entry goes away in the
// frame its touch ends, and OnDisable drops them all.
const PointerEventData* StandaloneInputModule::GetPointerData(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second;
}

void StandaloneInputModule::Process() {
  auto* events = GetComponent<EventSystem>();
  auto* input = input_.Get();
  if (events == nullptr || input == nullptr) return;
  // Comes before the pointers are handled, so it goes to the object selected before this frame's
  // presses can change the selection.
  SendUpdateToSelected(*events);
  if (input->TouchCount() > 0) {
    ProcessTouches(*events, *input);
  } else {
    ProcessMouse(*events, *input);
  }
}

void StandaloneInputModule::SendUpdateToSelected(EventSystem& events) {
  Execute<IUpdateSelectedHandler>(events.SelectedObject(), [](IUpdateSelectedHandler& h) { h.OnUpdateSelected(); });
}

void StandaloneInputModule::Raycast(EventSystem& events, PointerEventData& data) {
  std::vector<RaycastResult> results;
  events.RaycastAll(data, results);
  // Only the first hit counts. With no hits an empty result replaces the last frame's, so a
  // pointer over nothing does not keep its old target.
  data.pointerCurrentRaycast = results.empty() ? RaycastResult{} : results.front();
}

void StandaloneInputModule::ProcessMouse(EventSystem& events, BaseInput& input) {
  // Has to be asked before the lookup below, which inserts a missing entry. A new pointer has no
  // earlier position, so its delta is zero instead of a jump from the default one.
  const bool known = pointers_.contains(PointerEventData::kMousePointerId);
  auto& data = pointers_[PointerEventData::kMousePointerId];
  data.pointerId = PointerEventData::kMousePointerId;
  const Vector2 position = input.MousePosition();
  data.delta = known ? position - data.position : Vector2(0.0f);
  data.position = position;
  data.scrollDelta = input.MouseScrollDelta();
  data.button = InputButton::Left;
  data.Reset();
  Raycast(events, data);

  // On release this clears pointerDrag, so ProcessDrag below sends no further drag event after the
  // end of the drag.
  ProcessPress(events, data, input.GetMouseButtonDown(0), input.GetMouseButtonUp(0));
  ProcessMove(data);
  ProcessDrag(events, data);

  if (data.scrollDelta.x != 0.0f || data.scrollDelta.y != 0.0f) {
    ExecuteHierarchy<IScrollHandler>(data.pointerCurrentRaycast.gameObject.Get(),
                                     [&](IScrollHandler& h) { h.OnScroll(data); });
  }
}

void StandaloneInputModule::ProcessTouches(EventSystem& events, BaseInput& input) {
  for (int i = 0; i < input.TouchCount(); ++i) {
    const Touch touch = input.GetTouch(i);
    const bool known = pointers_.contains(touch.fingerId);
    auto& data = pointers_[touch.fingerId];
    data.pointerId = touch.fingerId;
    data.delta = known ? touch.position - data.position : Vector2(0.0f);
    data.position = touch.position;
    data.scrollDelta = Vector2(0.0f);
    data.button = InputButton::Left;
    data.Reset();
    Raycast(events, data);

    // A finger that went down and up between two frames was never seen pressed: it is both.
    const bool ended = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    const bool pressed = touch.phase == TouchPhase::Began || (ended && !known);
    // The press handlers run before ProcessMove, and an ended touch never gets that far, so the
    // enter events are sent here to come ahead of pointer down.
    if (pressed) HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.gameObject.Get());
    ProcessPress(events, data, pressed, ended);
    if (ended) {
      HandlePointerExitAndEnter(data, nullptr);
      // data refers into the erased entry and is dangling from here on, so the rest of the loop
      // body must be skipped.
      pointers_.erase(touch.fingerId);
      continue;
    }
    ProcessMove(data);
    ProcessDrag(events, data);
  }
}

void StandaloneInputModule::ProcessPress(EventSystem& events, PointerEventData& data, bool pressed, bool released) {
  SceneObject* currentOver = data.pointerCurrentRaycast.gameObject.Get();
  if (pressed) {
    data.eligibleForClick = true;
    data.delta = Vector2(0.0f);
    data.dragging = false;
    // Set again on every press, so a value cleared during an earlier drag does not carry over to
    // this one.
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;

    // Pressing anywhere but the selected object (or one that takes the selection) ends the selection.
    if (GetEventHandler<ISelectHandler>(currentOver) != events.SelectedObject()) events.SetSelectedObject(nullptr);

    SceneObject* newPressed = ExecuteHierarchy<IPointerDownHandler>(currentOver, [&](IPointerDownHandler& h) {
      h.OnPointerDown(data);
    });
    // Without a pointer-down handler the click handler becomes the pressed object, so that the
    // release below still has something to compare with.
    if (newPressed == nullptr) newPressed = GetEventHandler<IPointerClickHandler>(currentOver);

    const double now = Time::UnscaledTime();
    if (newPressed != nullptr && newPressed == data.pointerPress.Get() && now - data.clickTime < kDoubleClickSeconds) {
      ++data.clickCount;
    } else {
      data.clickCount = 1;
    }
    data.clickTime = now;
    data.pointerPress = newPressed;
    data.rawPointerPress = currentOver;

    data.pointerDrag = GetEventHandler<IDragHandler>(currentOver);
    Execute<IInitializePotentialDragHandler>(data.pointerDrag.Get(), [&](IInitializePotentialDragHandler& h) {
      h.OnInitializePotentialDrag(data);
    });
  }

  if (released) {
    Execute<IPointerUpHandler>(data.pointerPress.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    SceneObject* clickHandler = GetEventHandler<IPointerClickHandler>(currentOver);
    SceneObject* press = data.pointerPress.Get();
    // A click needs the pressed object to be the click handler found under the pointer now. If
    // another object took the pointer-down event, the two differ and no click is sent.
    if (press != nullptr && press == clickHandler && data.eligibleForClick) {
      Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    } else if (data.pointerDrag.Get() != nullptr && data.dragging) {
      ExecuteHierarchy<IDropHandler>(currentOver, [&](IDropHandler& h) { h.OnDrop(data); });
    }
    data.eligibleForClick = false;
    data.pointerPress.Reset();
    data.rawPointerPress.Reset();
    // dragging and pointerDrag are cleared only after OnEndDrag, so the handler still sees the
    // drag it ends. A drop on the object underneath has already been delivered by then.
    if (data.pointerDrag.Get() != nullptr && data.dragging) {
      Execute<IEndDragHandler>(data.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    data.dragging = false;
    data.pointerDrag.Reset();
    // If the pointer is over something other than the last entered object, the whole hover chain
    // is left and entered afresh.
    if (currentOver != data.pointerEnter.Get()) {
      HandlePointerExitAndEnter(data, nullptr);
      HandlePointerExitAndEnter(data, currentOver);
    }
  }
}

void StandaloneInputModule::ProcessMove(PointerEventData& data) {
  HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.gameObject.Get());
}

void StandaloneInputModule::ProcessDrag(EventSystem& events, PointerEventData& data) {
  // Runs every frame for a live pointer, but does nothing while it rests or when the press found
  // no drag handler.
  if (!data.IsPointerMoving() || data.pointerDrag.Get() == nullptr) return;
  if (!data.dragging && ShouldStartDrag(data, events.pixelDragThreshold)) {
    Execute<IBeginDragHandler>(data.pointerDrag.Get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    data.dragging = true;
  }
  if (!data.dragging) return;
  // Once a drag starts, the press is no longer a click on whatever was pressed.
  if (data.pointerPress.Get() != data.pointerDrag.Get()) {
    // The pressed object gets its pointer up now, because clearing pointerPress means the release
    // will no longer reach it. When the pressed and dragged objects are the same, the press is
    // kept.
    Execute<IPointerUpHandler>(data.pointerPress.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    data.eligibleForClick = false;
    data.pointerPress.Reset();
    data.rawPointerPress.Reset();
  }
  // The frame that starts a drag sends both the begin event and the first drag event.
  Execute<IDragHandler>(data.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(data); });
}

// Moves the hover from the old object to newEnter, telling only the objects whose state changes.
// For siblings A and B under a panel, going from A to B sends exit to A and enter to B; the panel
// is their common root and hears nothing. hovered lists the objects entered and not yet left.
void StandaloneInputModule::HandlePointerExitAndEnter(PointerEventData& data, SceneObject* newEnter) {
  SceneObject* oldEnter = data.pointerEnter.Get();
  if (newEnter == nullptr || oldEnter == nullptr) {
    // Walks a copy, so the loop stays valid if hovered changes while a handler runs.
    const auto hovered = data.hovered;
    for (const auto& object : hovered) {
      Execute<IPointerExitHandler>(object.Get(), [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    }
    data.hovered.clear();
    if (newEnter == nullptr) {
      data.pointerEnter.Reset();
      return;
    }
  }
  if (oldEnter == newEnter) return;

  SceneObject* commonRoot = FindCommonRoot(oldEnter, newEnter);
  for (auto* object = oldEnter; object != nullptr && object != commonRoot; object = ParentObject(object)) {
    Execute<IPointerExitHandler>(object, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    std::erase_if(data.hovered, [object](const Ref<SceneObject>& ref) { return ref.Get() == object; });
  }
  data.pointerEnter = newEnter;
  for (auto* object = newEnter; object != nullptr && object != commonRoot; object = ParentObject(object)) {
    Execute<IPointerEnterHandler>(object, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    data.hovered.emplace_back(object);
  }
}

// Sends the hover exits only; a press or drag under way is forgotten without a pointer-up or
// end-drag event.
void StandaloneInputModule::ClearPointer(PointerEventData& data) {
  HandlePointerExitAndEnter(data, nullptr);
  data.pointerPress.Reset();
  data.pointerDrag.Reset();
  data.dragging = false;
}

void StandaloneInputModule::OnDisable() {
  for (auto& [id, data] : pointers_) ClearPointer(data);
  // Once the module is enabled again, each pointer counts as new and starts with a zero delta.
  pointers_.clear();
}

}  // namespace Engine
