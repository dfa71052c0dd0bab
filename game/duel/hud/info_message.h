#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/tween/sequence.h"
#include "game/foundation/singletons/scene_instance.h"
#include "game/foundation/windows/window.h"

namespace Engine {
class Text;
class Transform;
}  // namespace Engine

namespace Game::UI {

// A short banner for the advertisement and shop code: a message (translated when it is a key) that
// slides away after its time.
class InfoMessage : public ::Utils::UI::Window {
 public:
  ::Engine::Ref<::Engine::Text> text;
  glm::vec3 fadeOutPosOffset{0.0f};
  // The moving node.
  ::Engine::Ref<::Engine::Transform> content;

  // Set at creation, else found in the scene.
  static InfoMessage* Instance();

  // Restarts the countdown when already shown.
  void Show(std::string_view message, float duration);
  using ::Utils::UI::Window::Show;

 protected:
  // The window's own creation step, then the instance and the content's resting position.
  void OnCreated() override;
  void OnDestroy() override;
  // Counts down while not hidden; at 0 the content slides away as the window fades out.
  void Update() override;

 private:
  ::Engine::Sequence animation_;
  glm::vec3 initPos_{0.0f};
  // Seconds left.
  float timeCounter_ = 0.0f;

  static inline ::Utils::SceneInstance<InfoMessage> instance_;
};

}  // namespace Game::UI
