#include "game/foundation/controller/application_pause_receiver.h"

#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/foundation/controller/game_controller.h"

namespace {

struct PauseReceiverSlot {
  bool made = false;
};

void Forward(bool paused) {
  if (auto* controller = GameController::Existing()) controller->GamePaused(paused);
}

}  // namespace

void ApplicationPauseReceiver::Init() {
  auto& slot = Engine::World::Current().Extension<PauseReceiverSlot>();
  if (slot.made) return;
  slot.made = true;
  auto& object = Engine::SceneObject::Create(std::string(kObjectName));
  object.AddComponent<ApplicationPauseReceiver>();
  Engine::SceneManager::DontDestroyOnLoad(object);
}

// A system dialog that takes focus counts as a pause; the controller ignores the second of a focus
// and pause pair, so a trip to the background is one pause.
void ApplicationPauseReceiver::OnApplicationFocus(bool focused) { Forward(!focused); }

void ApplicationPauseReceiver::OnApplicationPause(bool paused) { Forward(paused); }

void ApplicationPauseReceiver::OnDestroy() { GameController::GameDestroyed(); }
