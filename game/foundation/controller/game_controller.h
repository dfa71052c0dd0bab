#pragma once

#include <any>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/foundation/controller/game_state.h"
#include "game/foundation/data/date_time.h"

// The one game-wide object: the game state with a short history for "back", a veto before every
// change, the application's paused flag, and the launch, session and login-day counters.
//
// It belongs to the running world and lives as long as it (or until GameDestroyed); each test's
// world therefore starts with no controller.
class GameController {
 public:
  using StateArgs = std::vector<std::any>;
  // current, changeState, preventChange: a subscriber vetoes by setting preventChange.
  using GameStateWillChange = Engine::Event<GameState, GameState, bool&>;
  using GameStateChanged = Engine::Event<GameState, const StateArgs&>;
  using GamePausedDelegate = Engine::Event<bool>;
  using GameDestroyedDelegate = Engine::Event<>;

  static constexpr std::string_view kObjectName = "GameController";
  static constexpr std::string_view kFirstTimeKey = "firstTimeGameControllerInitialised";
  static constexpr std::string_view kLaunchCountKey = "launchCountDataName";
  static constexpr std::string_view kLaunchCountLocalKey = "launchCountLocalDataName";
  static constexpr std::string_view kSessionCountKey = "sessionCountDataName";
  static constexpr std::string_view kLogInDayCountKey = "logInDayCountDataName";
  static constexpr std::string_view kLastLogInKey = "lastTimeLogInDateTimeDataName";
  static constexpr std::string_view kInstallationTimeKey = "installationServerDateTimeDataName";

  // A resume after longer than this away counts as a new session.
  static constexpr auto kNewSessionAfter = std::chrono::minutes(1);

  static int ApplicationTargetFrameRate;

  // The engine's before-first-scene start-up hook: makes the controller when there is none.
  static void ApplicationLoaded();
  // Adds ApplicationLoaded to the world's before-first-scene hooks.
  static void InstallStartupHook(Engine::World& world);
  // The controller, made (as at start-up) when there is none.
  static GameController& Instance();
  // The controller when one exists; never makes one.
  static GameController* Existing();
  // The persistent "GameController" object; null when no controller exists.
  static Engine::SceneObject* ObjectController();

  GameController(const GameController&) = delete;
  GameController& operator=(const GameController&) = delete;

  void SetGameState(GameState state, const StateArgs& args = {});
  void SetLastGameState();
  void SetGameStateFromBack();

  GameState CurrentGameState() const;
  std::optional<GameState> LastGameState() const;
  const std::vector<GameState>& StatesHistory() const { return statesHistory_; }

  bool GameStateChangeEnabled() const { return gameStateChangeEnabled_; }
  void SetGameStateChangeEnabled(bool enabled) { gameStateChangeEnabled_ = enabled; }

  bool IsFirstLaunch() const { return firstLaunch_; }
  int32_t LaunchCount() const { return launchCount_; }
  int32_t SessionCount() const { return sessionCount_; }
  int32_t LoginDaysCount() const { return logInDaysCount_; }
  bool PossibleiCloudSync() const { return possibleiCloudSync_; }
  bool IsApplicationPaused() const { return isApplicationPaused_; }
  std::optional<DateTime> LastLoginDayTime() const { return lastLoginDayTime_; }

  // The cached installation time; else the saved one; else now (cached, not saved).
  DateTime ServerInstallationTime();
  void SetServerInstallationTime(const DateTime& time);

  void GamePaused(bool paused);
  // Every saved value was wiped: the counters read as a store without them does, so that the next
  // session or resume does not write the old ones back. Nothing is saved here.
  void ForgetSavedCounters();
  // Forgets the instance; a later Instance() makes a new controller and counts a new launch.
  static void GameDestroyed();

  GameStateWillChange OnGameStateWillChange;
  GameStateChanged OnGameStateChangedEvent;
  GamePausedDelegate OnGamePaused;
  GameDestroyedDelegate OnGameDestroyed;

 private:
  struct PassKey {};

 public:
  explicit GameController(PassKey) {}

 private:
  static GameController& CreateGameController();
  void MakeObjectController();
  void RefreshLaunchCounts();
  void RefreshPlayedDays();
  void IncreaseSessionCount();

  Engine::Ref<Engine::SceneObject> objectController_;
  bool firstLaunch_ = false;
  int32_t launchCount_ = 0;
  // The launch count saved before this launch: what the session count is measured against.
  int32_t previousLaunchCount_ = 0;
  int32_t sessionCount_ = 0;
  std::optional<DateTime> lastLoginDayTime_;
  int32_t logInDaysCount_ = 1;
  bool possibleiCloudSync_ = false;
  std::vector<GameState> statesHistory_;
  bool gameStateChangeEnabled_ = true;
  std::optional<DateTime> serverInstallationTime_;
  Engine::Clock::WallTime lastPauseDateTime_{};
  bool isApplicationPaused_ = false;
};
