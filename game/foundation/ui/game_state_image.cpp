/*
 * Connects to the GameController's state event in Start; each change then searches gameStateColors
 * from the front and tints the image when an entry matches. Without an image the change is
 * ignored.
 */
#include "game/foundation/ui/game_state_image.h"

#include <algorithm>

#include "game/foundation/controller/game_controller.h"

void GameStateImage::Start() {
  stateChanged_ = GameController::Instance().OnGameStateChangedEvent.Connect(
      [this](GameState state, const GameController::StateArgs&) { OnGameStateChanged(state); });
  image_.Get(*this);
}

void GameStateImage::OnGameStateChanged(GameState state) {
  auto* image = image_.Get(*this);
  if (image == nullptr) return;
  const auto match = std::ranges::find(gameStateColors, state, &GameStateColor::state);
  if (match != gameStateColors.end()) image->color = match->color;
}
