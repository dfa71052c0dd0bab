#pragma once

#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"

namespace Engine {

// The user interface's event hub on its "Event System" object: it knows the current input module and
// the selected object. Pointer raycasting and event dispatch build on it.
class EventSystem : public Behaviour {
 public:
  // The most recently enabled event system, or null.
  static EventSystem* Current();

  SceneObject* SelectedObject() const { return selected_.Get(); }
  void SetSelectedObject(SceneObject* object) { selected_ = object; }

  bool sendNavigationEvents = true;
  int pixelDragThreshold = 10;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Ref<SceneObject> selected_;
};

}  // namespace Engine
