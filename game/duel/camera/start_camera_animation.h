#pragma once

#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace Engine {
class VirtualCamera;
}

namespace Game::Gameplay {

// The camera's fly-in at the start of a fight, each time the start camera is enabled: its follow
// and tracked-object offsets tween from their start to their end values. The main menu, the top bar
// and the boss and tutorial overlays wait for its end.
class StartCameraAnimation : public ::Engine::Behaviour {
 public:
  StartCameraAnimation() = default;
  // A copy flies its own camera: the flight in progress and the camera found stay with the original.
  StartCameraAnimation(const StartCameraAnimation& other);

  glm::vec3 startOffset{0.0f};
  glm::vec3 endOffset{0.0f};
  ::Engine::Ease followEase = ::Engine::Ease::OutQuad;
  glm::vec3 lookAtOffsetStart{0.0f};
  glm::vec3 lookAtOffsetEnd{0.0f};
  ::Engine::Ease lookAtEase = ::Engine::Ease::OutQuad;
  // Seconds.
  float duration = 1.0f;

  static inline ::Engine::Event<> AnimationStarted;
  static inline ::Engine::Event<> AnimationCompleted;
  // True while a fly-in runs, in the current run of the game.
  static bool isAnimating();

 protected:
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void Finish();

  ::Engine::Ref<::Engine::VirtualCamera> virtualCamera_;
  // The follow damping on x, y and z, set to 0 for the flight and given back at its end.
  glm::vec3 savedDamping_{0.0f};
  bool flying_ = false;
  ::Engine::Tween followTween_;
  ::Engine::Tween lookAtTween_;
};

}  // namespace Game::Gameplay
