/*
 * Owns the one game controller of a world: its launch, day and session counters, its stack of game
 * states and its pause flag. It is created before the first scene or on the first Instance() call,
 * and creation updates the saved counters in a fixed order. State changes go through a event that
 * can veto them, then the history, then a changed event. Pauses feed the session count, and
 * GameDestroyed drops the instance.
 */
#include "game/foundation/controller/game_controller.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/scene/application.h"
#include "engine/scene/prefabs.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/storage/prefs.h"
#include "game/foundation/controller/application_pause_receiver.h"
#include "game/foundation/data/user_data_manager.h"

namespace {

// Kept as a world extension, so each world has its own controller.
struct GameControllerSlot {
  std::unique_ptr<GameController> instance;
};

GameControllerSlot& Slot() { return Engine::World::Current().Extension<GameControllerSlot>(); }

}  // namespace

// Handed to the engine while the controller is created; a later change has no effect by itself.
int GameController::ApplicationTargetFrameRate = 60;

void GameController::ApplicationLoaded() {
  // Instance() may already have made the controller, and a second creation would count the launch
  // again.
  if (Existing() == nullptr) CreateGameController();
}

void GameController::InstallStartupHook(Engine::World& world) {
  world.AddStartupHook(Engine::StartupPhase::BeforeFirstScene, [] { ApplicationLoaded(); });
}

GameController& GameController::Instance() {
  if (auto* controller = Existing()) return *controller;
  return CreateGameController();
}

// Looks without creating, and gives null when there is no world, no slot or no instance. Callers
// that may run during shutdown can use it without bringing a controller back.
GameController* GameController::Existing() {
  auto* world = Engine::World::TryCurrent();
  if (world == nullptr) return nullptr;
  auto* slot = world->FindExtension<GameControllerSlot>();
  return slot != nullptr ? slot->instance.get() : nullptr;
}

Engine::SceneObject* GameController::ObjectController() {
  auto* controller = Existing();
  return controller != nullptr ? controller->objectController_.Get() : nullptr;
}

GameController& GameController::CreateGameController() {
  ApplicationPauseReceiver::Init();
  // Published before anything below touches the saved-data store: the store's creation subscribes
  // to this controller through Instance(), which must find it rather than make a second one.
  auto& slot = Slot();
  slot.instance = std::make_unique<GameController>(PassKey{});
  auto& controller = *slot.instance;
  controller.MakeObjectController();
  controller.gameStateChangeEnabled_ = true;
  controller.lastPauseDateTime_ = Engine::Clock::Now();
  // Must come before the session count and the first-launch test below, which read the
  // previousLaunchCount_ and firstLaunch_ it sets.
  controller.RefreshLaunchCounts();
  controller.RefreshPlayedDays();
  controller.IncreaseSessionCount();
  // Saved on the first launch alone, so later launches keep the original time.
  if (controller.firstLaunch_) controller.SetServerInstallationTime(ServerTime::Time());
  Engine::Application::SetTargetFrameRate(ApplicationTargetFrameRate);
  return controller;
}

void GameController::MakeObjectController() {
  Engine::SceneObject* object = nullptr;
  if (Engine::Prefabs::Contains(kObjectName)) object = Engine::Prefabs::Instantiate(kObjectName);
  // Covers both a missing prefab and an instantiation that returned null, so objectController_
  // gets an object either way.
  if (object == nullptr) object = &Engine::SceneObject::Create(std::string(kObjectName));
  object->SetName(std::string(kObjectName));
  Engine::SceneManager::DontDestroyOnLoad(*object);
  objectController_ = object;
}

void GameController::RefreshLaunchCounts() {
  auto& data = UserDataManager::Instance();
  // The key is absent before the first launch, so the default false reads as a first launch; it is
  // then saved as true for the next one.
  firstLaunch_ = !data.LoadBool(kFirstTimeKey, false);
  data.Save(kFirstTimeKey, true);

  // The local copy is never restored from a backup, so a difference means the other one was.
  const int32_t local = Engine::Prefs::GetInt(kLaunchCountLocalKey, 0);
  previousLaunchCount_ = data.LoadInt(kLaunchCountKey, 0);
  // With 3 stored locally and 7 in the user data the flag is set. Both copies are then written as
  // 8, so the next launch finds them equal.
  if (local != previousLaunchCount_) possibleiCloudSync_ = true;

  launchCount_ = previousLaunchCount_ + 1;
  data.Save(kLaunchCountKey, launchCount_);
  Engine::Prefs::SetInt(kLaunchCountLocalKey, launchCount_);
}

void GameController::RefreshPlayedDays() {
  auto& data = UserDataManager::Instance();
  lastLoginDayTime_ = data.LoadDateTime(kLastLogInKey);
  // Starts at 1, so the first day counts although there is no earlier login to compare with.
  logInDaysCount_ = data.LoadInt(kLogInDayCountKey, 1);
  const DateTime now = DateTime::Now();
  // If the clock was set back, no day is added, but the earlier time is still saved as the last
  // login.
  if (lastLoginDayTime_ && now > *lastLoginDayTime_) {
    // A gap of several days adds one, since this counts days played and not days passed.
    if (now.DayOfYear() > lastLoginDayTime_->DayOfYear()) {
      ++logInDaysCount_;
    } else if (now.year > lastLoginDayTime_->year) {
      ++logInDaysCount_;
    }
  }
  data.Save(kLogInDayCountKey, logInDaysCount_);
  data.Save(kLastLogInKey, now);
}

void GameController::IncreaseSessionCount() {
  // Measured against the launch count saved before this launch: the new launch count is already
  // saved at start-up and would count the first session twice.
  auto& data = UserDataManager::Instance();
  // With 4 earlier launches and no saved sessions this gives 5; with 9 saved sessions it gives 10.
  // On a first launch both are 0 and the result is 1.
  sessionCount_ = std::max(previousLaunchCount_, data.LoadInt(kSessionCountKey, 0)) + 1;
  data.Save(kSessionCountKey, sessionCount_);
}

// Resets the values in memory and leaves the store untouched.
void GameController::ForgetSavedCounters() {
  firstLaunch_ = true;
  launchCount_ = 0;
  previousLaunchCount_ = 0;
  sessionCount_ = 0;
  lastLoginDayTime_.reset();
  logInDaysCount_ = 1;
  possibleiCloudSync_ = false;
  serverInstallationTime_.reset();
}

void GameController::SetGameState(GameState state, const StateArgs& args) {
  // With an empty history the current state is LAUNCH, so asking for LAUNCH then does nothing.
  if (!gameStateChangeEnabled_ || state == CurrentGameState()) return;
  bool preventChange = false;
  // A listener can set preventChange, and the history is then left as it was.
  OnGameStateWillChange.Raise(CurrentGameState(), state, preventChange);
  if (preventChange) return;
  if (state == GameState::DREAM_MACHINE) {
    // DREAM_MACHINE is the root: entering it leaves nothing to go back to.
    statesHistory_.clear();
  } else {
    // Keeps each state in the history at most once. From DREAM_MACHINE, A, B a move to A gives
    // DREAM_MACHINE, B, A, so going back leads to B.
    std::erase(statesHistory_, state);
  }
  // Pushed before the event, so listeners already read the new state from CurrentGameState().
  statesHistory_.push_back(state);
  OnGameStateChangedEvent.Raise(state, args);
}

void GameController::SetGameStateFromBack() {
  const GameState current = CurrentGameState();
  const auto previous = LastGameState();
  if (!gameStateChangeEnabled_ || !previous) return;
  bool preventChange = false;
  OnGameStateWillChange.Raise(current, *previous, preventChange);
  if (preventChange) return;
  // Removing the current state makes the previous one the last entry, and so the current one.
  std::erase(statesHistory_, current);
  // The history keeps no arguments, so a state reached by going back receives empty ones.
  OnGameStateChangedEvent.Raise(*previous, StateArgs{});
}

void GameController::SetLastGameState() {
  // With fewer than two states there is no way back, and the root state is requested instead.
  if (LastGameState()) {
    SetGameStateFromBack();
  } else {
    SetGameState(GameState::DREAM_MACHINE, StateArgs{});
  }
}

GameState GameController::CurrentGameState() const {
  return statesHistory_.empty() ? GameState::LAUNCH : statesHistory_.back();
}

std::optional<GameState> GameController::LastGameState() const {
  if (statesHistory_.size() < 2) return std::nullopt;
  return statesHistory_[statesHistory_.size() - 2];
}

DateTime GameController::ServerInstallationTime() {
  if (!serverInstallationTime_) {
    serverInstallationTime_ = UserDataManager::Instance().LoadDateTime(kInstallationTimeKey);
    // This fallback is kept in memory but not saved; it makes repeated calls in the same run
    // agree.
    if (!serverInstallationTime_) serverInstallationTime_ = ServerTime::Time();
  }
  return *serverInstallationTime_;
}

void GameController::SetServerInstallationTime(const DateTime& time) {
  // Memory and store are set together, so the cached value does not go stale.
  serverInstallationTime_ = time;
  UserDataManager::Instance().Save(kInstallationTimeKey, time);
}

void GameController::GamePaused(bool paused) {
  // Focus and pause notices can report the same change twice. Without this test a repeated pause
  // would restart the time away and raise the event again.
  if (paused == isApplicationPaused_) return;
  isApplicationPaused_ = paused;
  const auto now = Engine::Clock::Now();
  if (paused) {
    lastPauseDateTime_ = now;
  } else if (now - lastPauseDateTime_ > kNewSessionAfter) {
    IncreaseSessionCount();
  }
  // Raised last, so listeners see the updated flag and session count.
  OnGamePaused.Raise(paused);
}

void GameController::GameDestroyed() {
  auto* world = Engine::World::TryCurrent();
  if (world == nullptr) return;
  // The slot itself stays in the world, so Existing() returns null afterwards, while Instance()
  // would create a new controller.
  if (auto* slot = world->FindExtension<GameControllerSlot>()) slot->instance.reset();
}
