#pragma once

#include "engine/scene/behaviour.h"

namespace Engine {
class Collider;
}

namespace Game::Level {

// The end of the bonus road: a car entering it ends the match.
class EndLevelTrigger : public ::Engine::Behaviour {
 protected:
  void OnTriggerEnter(::Engine::Collider& other) override;
};

}  // namespace Game::Level
