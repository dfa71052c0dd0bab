#pragma once

#include <map>
#include <string>

#include "engine/core/ref.h"
#include "engine/scene/base_input.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/pointer_event_data.h"

namespace Engine {

class EventSystem;

// Turns pointer, keyboard and controller input into user-interface events for the event system on
// the same object. Reads the devices through a BaseInput on its object (added on creation if missing).
//
// The event system calls Process once a frame, in its Update. Touches, when there are any, drive one
// pointer per finger; otherwise the mouse's primary button drives the pointer with id -1.
class StandaloneInputModule : public Behaviour {
 public:
  BaseInput* Input() const { return input_.Get(); }
  void SetInputOverride(BaseInput* input) { input_ = input; }

  void Process();
  // The pointer's state as last processed; null when the module never saw it.
  const PointerEventData* GetPointerData(int pointerId) const;

  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  std::string submitButton = "Submit";
  std::string cancelButton = "Cancel";
  float inputActionsPerSecond = 10.0f;
  float repeatDelay = 0.5f;
  // Two presses on one object within this time count as a double click.
  static constexpr double kDoubleClickSeconds = 0.3;

 protected:
  void Awake() override;
  void OnDisable() override;
  void RemapReferences(const RefRemap& remap) override;

 private:
  void ProcessMouse(EventSystem& events, BaseInput& input);
  void ProcessTouches(EventSystem& events, BaseInput& input);
  void Raycast(EventSystem& events, PointerEventData& data);
  void ProcessPress(EventSystem& events, PointerEventData& data, bool pressed, bool released);
  void ProcessMove(PointerEventData& data);
  void ProcessDrag(EventSystem& events, PointerEventData& data);
  void HandlePointerExitAndEnter(PointerEventData& data, SceneObject* newEnter);
  void SendUpdateToSelected(EventSystem& events);
  void ClearPointer(PointerEventData& data);

  Ref<BaseInput> input_;
  std::map<int, PointerEventData> pointers_;
};

}  // namespace Engine
