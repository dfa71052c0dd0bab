#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/particles/particle.h"
#include "engine/scene/behaviour.h"
#include "game/foundation/windows/window_listener.h"

namespace Engine {
class Image;
class ParticleSystem;
class Transform;
}  // namespace Engine

namespace Game::Gameplay::Level::UI {

// A burst of icons over a reward: while its window is shown, each image under the container takes
// the place, turn, size and colour of one live particle of the emitter.
class RevardedVideoCompletedButton : public ::Engine::Behaviour, public ::Utils::UI::IWindowListener {
 public:
  ::Engine::Ref<::Engine::ParticleSystem> particles;
  ::Engine::Ref<::Engine::Transform> container;
  std::vector<::Engine::Ref<::Engine::Image>> images;
  std::vector<::Engine::Particle> particlesList;

  void OnInited() override;
  void OnShow() override;
  void OnHide() override;

 protected:
  void Update() override;
};

}  // namespace Game::Gameplay::Level::UI
