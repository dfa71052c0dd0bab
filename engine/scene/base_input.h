#pragma once

#include <string>

#include "engine/input/input.h"
#include "engine/scene/behaviour.h"

namespace Engine {

// The input module's view of the input devices; a derived class can stand in for the devices.
class BaseInput : public Behaviour {
 public:
  virtual Vector2 MousePosition() const { return Vector2(Input::MousePosition()); }
  virtual Vector2 MouseScrollDelta() const { return Input::MouseScrollDelta(); }
  virtual bool GetMouseButtonDown(int button) const { return Input::GetMouseButtonDown(button); }
  virtual bool GetMouseButtonUp(int button) const { return Input::GetMouseButtonUp(button); }
  virtual bool GetMouseButton(int button) const { return Input::GetMouseButton(button); }
  virtual int TouchCount() const { return Input::TouchCount(); }
  virtual Touch GetTouch(int index) const { return Input::GetTouch(index); }
  virtual const std::string& InputString() const { return Input::InputString(); }
};

}  // namespace Engine
