/*
 * Registers itself as the shared MainCanvas on Awake and moves the game into awakeGameState.
 */
#include "game/foundation/ui/main_canvas.h"

#include "engine/scene/scene_functions.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "game/foundation/controller/game_controller.h"

namespace GameCore::UI {

MainCanvas* MainCanvas::Instance() {
  return instance_.Get();
}

void MainCanvas::Awake() {
  // Set before the state change, so code reacting to it can already reach this canvas.
  instance_.Set(this);
  GameController::Instance().SetGameState(awakeGameState);
}

}  // namespace GameCore::UI
