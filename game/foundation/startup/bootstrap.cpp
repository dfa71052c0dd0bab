/*
 * Keeps the session number of the run and does the gameplay scene's first-frame work. The first
 * SessionCount call reads the saved number, saves it raised by one and keeps it in memory for
 * later calls, until a reset makes the next call count again.
 */
#include "game/foundation/startup/bootstrap.h"

#include "engine/core/run_state.h"
#include "engine/scene/application.h"
#include "game/foundation/data/user_data_manager.h"
#include "game/foundation/startup/notifications_controller.h"

std::int32_t Bootstrap::SessionCount() {
  if (!sessionCounter) {
    // Counted once per run: the next run reads and advances it again.
    ::Engine::RunState::Add("Game.Bootstrap", &Bootstrap::ResetSessionCounter);
    UserDataManager& data = UserDataManager::Instance();
    // With nothing saved the result is 0 + 1 = 1; a saved 4 gives 5.
    const std::int32_t count = data.LoadInt(SessionsCountDataKey, 0) + 1;
    data.Save(SessionsCountDataKey, count);
    sessionCounter = count;
  }
  return *sessionCounter;
}

void Bootstrap::ResetSessionCounter() { sessionCounter.reset(); }

void Bootstrap::Awake() { Engine::Application::SetTargetFrameRate(kTargetFrameRate); }

void Bootstrap::Update() {
  NotificationsController::Init();
  // A disabled component gets no more updates, so the call above is made on the first frame only.
  SetEnabled(false);
}
