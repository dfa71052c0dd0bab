#include "game/foundation/controller/game_state_sound.h"

#include <algorithm>

#include "engine/scene/scene_functions.h"
#include "game/foundation/controller/named_sound_player.h"

void GameStateSound::OnEnable() {
  stateChanged_ =
      GameController::Instance().OnGameStateChangedEvent.Connect(Engine::Bind(this, &GameStateSound::StateChanged));
}

void GameStateSound::OnDisable() { stateChanged_.Disconnect(); }

void GameStateSound::StateChanged(GameState state, const GameController::StateArgs&) {
  const bool valid = std::find(validStates.begin(), validStates.end(), state) != validStates.end();
  if (!valid && !StopOnInvalidState) return;
  // Looked up each time: the sounds live in the gameplay scene, which may load after this component.
  auto* player = Engine::FindObjectOfType<INamedSoundPlayer>();
  if (player == nullptr) return;
  if (valid) {
    player->PlayNamedSound(sound);
  } else {
    player->StopNamedSound(sound);
  }
}
