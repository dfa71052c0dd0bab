#include "game/foundation/ui/main_canvas.h"

#include "engine/scene/scene_functions.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "game/foundation/controller/game_controller.h"

namespace GameCore::UI {

MainCanvas* MainCanvas::Instance() {
  if (auto* registered = instance_.Get()) return registered;
  if (::Engine::World::TryCurrent() == nullptr) return nullptr;
  instance_ = ::Engine::FindObjectOfType<MainCanvas>();
  return instance_.Get();
}

void MainCanvas::Awake() {
  instance_ = this;
  GameController::Instance().SetGameState(awakeGameState);
}

}  // namespace GameCore::UI
