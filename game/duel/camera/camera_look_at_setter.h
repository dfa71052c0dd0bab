#pragma once

#include "engine/scene/behaviour.h"

namespace Game::Gameplay {

// Points the virtual camera on its object at targets from the scene's look-at table, at creation.
class CameraLookAtSetter : public ::Engine::Behaviour {
 public:
  enum class LookAtObject { Player = 0, Opponent = 1, Finish = 2, CarsTargetGroup = 3 };

  LookAtObject followObject = LookAtObject::Player;
  LookAtObject lookAtObject = LookAtObject::Player;

 protected:
  void Awake() override;
};

}  // namespace Game::Gameplay
