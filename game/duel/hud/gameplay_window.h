#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/foundation/windows/window.h"

namespace Engine {
class SceneObject;
}

namespace Game::Car {
struct RewardInfo;
}

namespace Game::UI {

// The match overlay, hidden when the match completes, with a skip action.
class GameplayWindow : public ::Utils::UI::Window {
 public:
  // Not driven by code.
  ::Engine::Ref<::Engine::SceneObject> bonusLevelBanner;

  // Bound to a button: hides; completes the level when the player won, else restores it for a retry.
  void Skip();

 protected:
  void Init() override;

 private:
  void OnMatchCompleted(const Car::RewardInfo& reward);

  ::Engine::Connection completed_;
};

}  // namespace Game::UI
