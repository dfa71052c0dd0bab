#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/math/color.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/image.h"
#include "game/foundation/controller/game_state.h"
#include "game/foundation/ui/own_component.h"

// One state's colour for a GameStateImage.
struct GameStateColor {
  GameState state = GameState::LAUNCH;
  ::Engine::Color color = ::Engine::Color::White();
};

// Colours its image after the game state: the first entry for the new state wins, a state without
// one leaves the colour as it is.
class GameStateImage : public ::Engine::Behaviour {
 public:
  GameStateImage() = default;

  std::vector<GameStateColor> gameStateColors;

 protected:
  void Start() override;

 private:
  void OnGameStateChanged(GameState state);

  Utils::UI::OwnComponent<::Engine::Image> image_;
  // Kept for the component's whole life, disabled or not; it ends with the component so a
  // destroyed image is never called.
  ::Engine::Connection stateChanged_;
};
