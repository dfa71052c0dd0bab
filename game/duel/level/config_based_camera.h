#pragma once

#include "engine/scene/behaviour.h"

namespace Game::Level {

// Holds the state-driven camera rig as its child and, at creation, makes it follow the level state
// machine's animator, so that the level's animator states choose the live virtual camera.
class ConfigBasedCamera : public ::Engine::Behaviour {
 protected:
  void Awake() override;
};

}  // namespace Game::Level
