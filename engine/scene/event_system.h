#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/raycast_result.h"

namespace Engine {

// The user interface's event hub on its "Event System" object: it knows the current input module and
// the selected object, asks every enabled raycaster what lies under a pointer, and lets the input
// module on its object turn input into events once a frame.
class EventSystem : public Behaviour {
 public:
  // The most recently enabled event system, or null.
  static EventSystem* Current();

  SceneObject* SelectedObject() const { return selected_.Get(); }
  // Sends a deselect to the previous object and a select to the new one.
  void SetSelectedObject(SceneObject* object);

  // Every raycaster's hits at the pointer, top-most first: raycaster priority (overlays first), then
  // sorting layer, sorting order, draw order inside one raycaster, distance, report order.
  void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
  std::vector<RaycastResult> RaycastAll(Vector2 screenPosition) const;
  // Whether the pointer (the mouse by default, else a finger id) was over an interface object when
  // the input module last looked.
  bool IsPointerOverGameObject(int pointerId = PointerEventData::kMousePointerId) const;

  bool sendNavigationEvents = true;
  int pixelDragThreshold = 10;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  Ref<SceneObject> selected_;
};

}  // namespace Engine
