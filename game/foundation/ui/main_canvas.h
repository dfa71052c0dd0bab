#pragma once

#include "engine/scene/behaviour.h"
#include "engine/ui/canvas.h"
#include "game/foundation/controller/game_state.h"
#include "game/foundation/singletons/scene_instance.h"
#include "game/foundation/ui/own_component.h"

namespace GameCore::UI {

// The gameplay scene's main canvas. Its creation is what puts the game into its first state.
class MainCanvas : public ::Engine::Behaviour {
 public:
  GameState awakeGameState = GameState::DREAM_MACHINE;

  // The registered main canvas, else the first one of the loaded scenes; may be null.
  static MainCanvas* Instance();
  ::Engine::Canvas* Canvas() { return canvas_.Get(*this); }

 protected:
  void Awake() override;

 private:
  static inline ::Utils::SceneInstance<MainCanvas> instance_;
  Utils::UI::OwnComponent<::Engine::Canvas> canvas_;
};

}  // namespace GameCore::UI
