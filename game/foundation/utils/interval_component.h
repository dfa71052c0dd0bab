#pragma once

#include "engine/scene/behaviour.h"

namespace Utils {

// Calls EverySecoundUpdate once for each second of frame time that has gathered.
class IntervalComponent : public Engine::Behaviour {
 protected:
  virtual void EverySecoundUpdate() {}
  void Update() override;

 private:
  float elapsed_ = 0.0f;
};

}  // namespace Utils
