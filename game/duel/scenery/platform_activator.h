#pragma once

#include "engine/scene/behaviour.h"

// Keeps its object only on some platforms. The game's platform is Android (the desktop build runs
// as it); the iOS flag has no effect here.
class PlatformActivator : public Engine::Behaviour {
 public:
  bool iOS = true;
  bool Android = true;

  // Once: destroys the object when the running platform's flag is off.
  void CheckActivation();

 protected:
  void Start() override;

 private:
  bool checked_ = false;
};
