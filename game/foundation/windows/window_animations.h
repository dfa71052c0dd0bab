#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"
#include "engine/tween/sequence.h"
#include "game/foundation/windows/window_listener.h"

namespace Engine {
class Transform;
}

namespace Utils::UI {

// A pulse over a window's elements while it is shown: each element swells and shrinks back in
// turn, then the whole rests, for ever.
class WindowAnimations : public ::Engine::Behaviour, public IWindowListener {
 public:
  WindowAnimations() = default;
  // The copy's running pulse belongs to the original.
  WindowAnimations(const WindowAnimations& other);

  std::vector<::Engine::Ref<::Engine::Transform>> animationElements;
  float animationFreeze = 0.0f;
  float elementDelay = 0.0f;
  float elementDuration = 0.0f;
  glm::vec3 animationScale{1.0f};

  void OnInited() override {}
  void OnShow() override;
  void OnHide() override;

  bool IsAnimating() const { return sequence_.IsActive(); }

 protected:
  void OnDestroy() override { sequence_.Kill(); }
  void RemapReferences(const ::Engine::RefRemap& remap) override;

 private:
  ::Engine::Sequence sequence_;
};

}  // namespace Utils::UI
