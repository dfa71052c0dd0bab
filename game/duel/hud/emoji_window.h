#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "game/foundation/singletons/scene_instance.h"
#include "game/foundation/windows/window.h"

namespace Engine {
class RectTransform;
class SceneObject;
}  // namespace Engine

namespace Game::Level {

// The player's emoji picker: shown when a match starts, hidden when it completes or is restored.
class EmojiWindow : public ::Utils::UI::Window {
 public:
  float listToggleDuration = 0.5f;
  // The sliding list and the button that opens it.
  ::Engine::Ref<::Engine::RectTransform> emojiList;
  ::Engine::Ref<::Engine::SceneObject> showButton;
  // The list's anchored positions, hidden and shown.
  glm::vec2 startPos{0.0f};
  glm::vec2 endPos{0.0f};

  // Set at creation, else found in the scene.
  static EmojiWindow* Instance();

  // Over the player's car; the list closes.
  void ShowEmoji(const std::string& emoji);
  // Bound to the window's buttons.
  void ShowEmojiList();
  void HideEmojiList();

 protected:
  // Base first, then the instance.
  void OnCreated() override;
  // Shown when a match starts, hidden when it completes or is restored.
  void Init() override;

 private:
  ::Engine::Tween listMove_;
  ::Engine::Connection played_;
  ::Engine::Connection completed_;
  ::Engine::Connection restored_;

  static inline ::Utils::SceneInstance<EmojiWindow> instance_;
};

}  // namespace Game::Level
