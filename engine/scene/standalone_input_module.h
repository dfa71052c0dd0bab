#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/scene/base_input.h"
#include "engine/scene/behaviour.h"

namespace Engine {

// Turns pointer, keyboard and controller input into user-interface events for the event system on
// the same object. Reads the devices through a BaseInput on its object (added on creation if missing).
class StandaloneInputModule : public Behaviour {
 public:
  BaseInput* Input() const { return input_.Get(); }
  void SetInputOverride(BaseInput* input) { input_ = input; }

  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  std::string submitButton = "Submit";
  std::string cancelButton = "Cancel";
  float inputActionsPerSecond = 10.0f;
  float repeatDelay = 0.5f;

 protected:
  void Awake() override;
  void RemapReferences(const RefRemap& remap) override;

 private:
  Ref<BaseInput> input_;
};

}  // namespace Engine
