/*
 * Tests GameController's launch, session and login-day counters and its history of game states,
 * reading results both from the controller and from the raw preference keys it writes. The clock
 * stands at 09:05 on 7 March 2024 and moves only when a test moves it. The controller is a single
 * instance, so GameControllerTest ends a run with GameDestroyed and begins the next by asking for
 * Instance again on the same preferences. GameStateTest holds one controller from construction and
 * records what its two state events deliver.
 */
#include "game/foundation/controller/game_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/application.h"
#include "engine/scene/prefabs.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/prefs.h"
#include "game/foundation/data/user_data_manager.h"
#include "tests/game/foundation/foundation_test_support.h"

namespace {

using Engine::Prefs;
using GameTesting::LocalTime;

class GameControllerTest : public GameTesting::FoundationTest {
 protected:
  // The end of one run and the start of the next, on the same saved data.
  GameController& Relaunch() {
    // Dropping the instance first is what makes the next Instance call count as a new launch; the
    // preferences stay as they are, so the new run reads what the last one saved. A reference
    // taken before this call belongs to the ended run.
    GameController::GameDestroyed();
    return GameController::Instance();
  }
};

TEST_F(GameControllerTest, FirstLaunchOnACleanDeviceCountsOneOfEverything) {
  auto& controller = GameController::Instance();
  EXPECT_TRUE(controller.IsFirstLaunch());
  EXPECT_EQ(controller.LaunchCount(), 1);
  EXPECT_EQ(controller.SessionCount(), 1);
  EXPECT_EQ(controller.LoginDaysCount(), 1);
  EXPECT_FALSE(controller.PossibleiCloudSync());
  // The default of -1 is never a valid count, so a key that was not written at all cannot pass for
  // a stored 1.
  EXPECT_EQ(Prefs::GetInt("firstTimeGameControllerInitialised", -1), 1);
  EXPECT_EQ(Prefs::GetInt("launchCountDataName", -1), 1);
  EXPECT_EQ(Prefs::GetInt("launchCountLocalDataName", -1), 1);
  EXPECT_EQ(Prefs::GetInt("sessionCountDataName", -1), 1);
  EXPECT_EQ(Prefs::GetInt("logInDayCountDataName", -1), 1);
  EXPECT_EQ(Prefs::GetString("lastTimeLogInDateTimeDataName"), "2024,3,7,9,5,0");
  EXPECT_EQ(Prefs::GetString("installationServerDateTimeDataName"), "2024,3,7,9,5,0");
  EXPECT_EQ(Engine::Application::TargetFrameRate(), 60);
}

TEST_F(GameControllerTest, SecondLaunchTheSameDayCountsALaunchAndASessionButNoDay) {
  GameController::Instance();
  // 09:05 plus three hours is 12:05 on the same date, so launches and sessions reach 2 while login
  // days stay at 1.
  clock_.Advance(std::chrono::hours(3));
  auto& controller = Relaunch();
  EXPECT_FALSE(controller.IsFirstLaunch());
  EXPECT_EQ(controller.LaunchCount(), 2);
  EXPECT_EQ(controller.SessionCount(), 2);
  EXPECT_EQ(controller.LoginDaysCount(), 1);
  // This is the time of the previous launch, 09:05, even though the clock now reads 12:05.
  EXPECT_EQ(controller.LastLoginDayTime(), (DateTime{2024, 3, 7, 9, 5, 0}));
  // The installation time is written on the first launch only.
  EXPECT_EQ(Prefs::GetString("installationServerDateTimeDataName"), "2024,3,7,9,5,0");
  EXPECT_EQ(controller.ServerInstallationTime(), (DateTime{2024, 3, 7, 9, 5, 0}));
}

TEST_F(GameControllerTest, LoginDaysGrowOnALaterDayOfTheYearOrALaterYear) {
  struct Case {
    const char* what;
    Engine::Clock::WallTime last;
    Engine::Clock::WallTime now;
    int added;
  };
  // From 31 December 2024 to 1 January 2025 the day of the year falls from 366 to 1, so comparing
  // that number alone would miss the new day. The two 5 Januaries share a day number and differ
  // only by year. Setting the clock back adds nothing.
  const Case cases[] = {
      {"next day", LocalTime(2024, 3, 7), LocalTime(2024, 3, 8), 1},
      {"same day later", LocalTime(2024, 3, 7, 8), LocalTime(2024, 3, 7, 22), 0},
      {"31 December to 1 January", LocalTime(2024, 12, 31, 23), LocalTime(2025, 1, 1, 0, 30), 1},
      {"same date a year later", LocalTime(2024, 1, 5), LocalTime(2025, 1, 5), 1},
      {"clock set back", LocalTime(2024, 3, 7), LocalTime(2024, 3, 1), 0},
  };
  for (const auto& c : cases) {
    // An empty store makes each case begin as a first launch with one login day. The wall time is
    // set before Relaunch because the new controller reads the clock while it is being made.
    Prefs::DeleteAll();
    clock_.SetWall(c.last);
    auto& first = Relaunch();
    EXPECT_EQ(first.LoginDaysCount(), 1) << c.what;
    clock_.SetWall(c.now);
    EXPECT_EQ(Relaunch().LoginDaysCount(), 1 + c.added) << c.what;
    EXPECT_EQ(Prefs::GetInt("logInDayCountDataName"), 1 + c.added) << c.what;
    // The saved time follows the clock even when no day is added: in the set-back case 1 March
    // replaces 7 March.
    EXPECT_EQ(Prefs::GetString("lastTimeLogInDateTimeDataName"), DateTime::FromWallTime(c.now).ToSavedText());
  }
}

TEST_F(GameControllerTest, UnreadableSavedLoginTimeAddsNoDayAndIsReplaced) {
  // This text has no date in it, so there is nothing to compare with today. The count stays at 4,
  // the last login reads as none, and the current time overwrites the bad text so that the next
  // launch has a usable value.
  Prefs::SetString("lastTimeLogInDateTimeDataName", "yesterday");
  Prefs::SetInt("logInDayCountDataName", 4);
  auto& controller = GameController::Instance();
  EXPECT_EQ(controller.LoginDaysCount(), 4);
  EXPECT_EQ(controller.LastLoginDayTime(), std::nullopt);
  EXPECT_EQ(Prefs::GetString("lastTimeLogInDateTimeDataName"), "2024,3,7,9,5,0");
  EXPECT_TRUE(Logged(Engine::LogKind::Warning, "lastTimeLogInDateTimeDataName"));
}

TEST_F(GameControllerTest, ALaunchCountRestoredFromABackupIsNoticedAndBothCopiesRewritten) {
  // The first-launch key marks a returning install. The two launch counts disagree, 5 against 3,
  // which is the sign of restored data; counting goes on from the 5, giving 6 in both keys. As
  // they then agree, the relaunch below no longer reports a sync.
  Prefs::SetInt("firstTimeGameControllerInitialised", 1);
  Prefs::SetInt("launchCountDataName", 5);
  Prefs::SetInt("launchCountLocalDataName", 3);
  auto& controller = GameController::Instance();
  EXPECT_TRUE(controller.PossibleiCloudSync());
  EXPECT_FALSE(controller.IsFirstLaunch());
  EXPECT_EQ(controller.LaunchCount(), 6);
  EXPECT_EQ(Prefs::GetInt("launchCountDataName"), 6);
  EXPECT_EQ(Prefs::GetInt("launchCountLocalDataName"), 6);
  EXPECT_FALSE(Relaunch().PossibleiCloudSync());
}

TEST_F(GameControllerTest, ServerInstallationTimeFallsBackToNowWithoutSaving) {
  Prefs::SetInt("firstTimeGameControllerInitialised", 1);
  // 30 February has the right shape but is no real date, so it cannot be read and the current time
  // is used instead.
  Prefs::SetString("installationServerDateTimeDataName", "2024,2,30,0,0,0");
  auto& controller = GameController::Instance();
  EXPECT_EQ(controller.ServerInstallationTime(), (DateTime{2024, 3, 7, 9, 5, 0}));
  clock_.Advance(std::chrono::hours(1));
  // The clock now reads 10:05, yet the answer is still 09:05: the fallback is remembered, not
  // worked out again on each call. The bad text stays in the store until a time is set explicitly.
  EXPECT_EQ(controller.ServerInstallationTime(), (DateTime{2024, 3, 7, 9, 5, 0}));
  EXPECT_EQ(Prefs::GetString("installationServerDateTimeDataName"), "2024,2,30,0,0,0");
  controller.SetServerInstallationTime(DateTime{2023, 6, 1, 10, 0, 0});
  EXPECT_EQ(Prefs::GetString("installationServerDateTimeDataName"), "2023,6,1,10,0,0");
}

// The saved-data store's creation reaches the controller, and the controller's creation uses the
// store: whichever comes first, there is one controller and one launch.
TEST_F(GameControllerTest, UsingTheStoreFirstMakesOneControllerAndCountsOneLaunch) {
  UserDataManager::Instance().Save("other", 1);
  // Existing looks the controller up without making one, so a result here shows that using the
  // store created it.
  auto* controller = GameController::Existing();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(&GameController::Instance(), controller);
  EXPECT_EQ(controller->LaunchCount(), 1);
  EXPECT_EQ(CountObjectsNamed("GameController"), 1);
  EXPECT_EQ(CountObjectsNamed("ApplicationPauseReceiver"), 1);
}

TEST_F(GameControllerTest, TheControllerObjectIsPersistentAndMadeFromItsPrefabWhenThereIsOne) {
  struct Marker : Engine::Component {};
  // The marker component can only come from this registered builder, so finding it later proves
  // that the prefab was used and not a bare object.
  Engine::Prefabs::Register("GameController", [](Engine::SceneObject& root) { root.AddComponent<Marker>(); });
  GameController::ApplicationLoaded();
  // The second call must find the controller already there; the count of one object below would
  // fail otherwise.
  GameController::ApplicationLoaded();
  auto* object = GameController::ObjectController();
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->Name(), "GameController");
  EXPECT_NE(object->GetComponent<Marker>(), nullptr);
  EXPECT_EQ(object->GetScene().Name(), Engine::SceneManager::kDontDestroyOnLoadName);
  EXPECT_EQ(CountObjectsNamed("GameController"), 1);

  GameController::GameDestroyed();
  EXPECT_EQ(GameController::ObjectController(), nullptr);
}

TEST_F(GameControllerTest, TheStartUpHookMakesTheControllerBeforeTheFirstScene) {
  bool existedInScene = false;
  // This builder runs inside Start, so the flag captures whether the controller existed at that
  // moment. Looking only after Start could not tell which of the two came first.
  Engine::SceneManager::Register("First", [&](Engine::Scene&) { existedInScene = GameController::Existing() != nullptr; });
  GameController::InstallStartupHook(world_);
  world_.Start("First");
  EXPECT_TRUE(existedInScene);
  EXPECT_EQ(GameController::Instance().LaunchCount(), 1);
  EXPECT_EQ(CountObjectsNamed("GameController"), 1);
}

TEST_F(GameControllerTest, ResumingAfterMoreThanAMinuteStartsANewSession) {
  auto& controller = GameController::Instance();
  std::vector<bool> announced;
  auto connection = controller.OnGamePaused.Connect([&](bool paused) { announced.push_back(paused); });

  // A trip to the background: focus goes, then the pause comes; one pause is announced.
  Engine::Application::SetFocused(false);
  Engine::Application::SetPaused(true);
  // Exactly 60 seconds is the boundary and keeps the session; the 61 seconds further down start a
  // new one.
  clock_.Advance(std::chrono::seconds(60));
  Engine::Application::SetPaused(false);
  Engine::Application::SetFocused(true);
  EXPECT_EQ(controller.SessionCount(), 1);
  EXPECT_EQ(announced, (std::vector<bool>{true, false}));
  EXPECT_FALSE(controller.IsApplicationPaused());

  Engine::Application::SetPaused(true);
  clock_.Advance(std::chrono::seconds(61));
  Engine::Application::SetPaused(false);
  EXPECT_EQ(controller.SessionCount(), 2);
  EXPECT_EQ(Prefs::GetInt("sessionCountDataName"), 2);
  // The relaunch adds its own session to the 2 already saved.
  EXPECT_EQ(Relaunch().SessionCount(), 3);
}

// Records each announced change and each question asked before a change, so a test can tell a
// change that was refused from one that was never put to the listeners.
class GameStateTest : public GameTesting::FoundationTest {
 protected:
  GameStateTest() {
    changed_ = controller_.OnGameStateChangedEvent.Connect(
        [this](GameState state, const GameController::StateArgs& args) {
          changes_.push_back(state);
          lastArgCount_ = args.size();
        });
    willChange_ = controller_.OnGameStateWillChange.Connect([this](GameState current, GameState next, bool& prevent) {
      // The question is recorded before the veto is given, so refused changes show up here while
      // changes_ stays as it was.
      asked_.emplace_back(current, next);
      prevent = veto_;
    });
  }

  void Enter(std::initializer_list<GameState> states) {
    for (auto state : states) controller_.SetGameState(state);
  }

  // Initialised before the constructor body runs, which connects to its events.
  GameController& controller_ = GameController::Instance();
  std::vector<GameState> changes_;
  std::vector<std::pair<GameState, GameState>> asked_;
  // No test passes 99 arguments, so a leftover 99 means that no change was announced, while 0
  // means one was announced without arguments.
  std::size_t lastArgCount_ = 99;
  bool veto_ = false;
  // Members are destroyed in reverse order, so both connections go before the vectors that their
  // handlers write to.
  Engine::Connection changed_;
  Engine::Connection willChange_;
};

using enum GameState;

TEST_F(GameStateTest, HistoryHoldsEachStateOnceAndHomeClearsIt) {
  EXPECT_EQ(controller_.CurrentGameState(), LAUNCH);
  EXPECT_EQ(controller_.LastGameState(), std::nullopt);
  // Entering SETTINGS again moves it to the end instead of adding it twice: STAGE, SETTINGS,
  // GAMEPLAY becomes STAGE, GAMEPLAY, SETTINGS. The last state is the entry before the end,
  // GAMEPLAY.
  Enter({STAGE, SETTINGS, GAMEPLAY, SETTINGS});
  EXPECT_EQ(controller_.StatesHistory(), (std::vector<GameState>{STAGE, GAMEPLAY, SETTINGS}));
  EXPECT_EQ(controller_.LastGameState(), GAMEPLAY);

  controller_.SetGameState(SETTINGS);
  EXPECT_EQ(changes_.size(), 4u) << "re-entering the current state announces nothing";

  // DREAM_MACHINE is the home state: entering it drops the three earlier entries and leaves it
  // alone in the history.
  controller_.SetGameState(DREAM_MACHINE, {std::any(7), std::any(std::string("x"))});
  EXPECT_EQ(controller_.StatesHistory(), (std::vector<GameState>{DREAM_MACHINE}));
  EXPECT_EQ(lastArgCount_, 2u);
  EXPECT_EQ(asked_.back(), std::make_pair(SETTINGS, DREAM_MACHINE));
}

TEST_F(GameStateTest, AVetoOrDisabledChangesLeaveTheHistoryAlone) {
  Enter({STAGE, SETTINGS});
  veto_ = true;
  controller_.SetGameState(GAMEPLAY);
  // Going back asks the listeners too, with the state it would return to, so the same veto stops
  // it.
  controller_.SetGameStateFromBack();
  EXPECT_EQ(controller_.StatesHistory(), (std::vector<GameState>{STAGE, SETTINGS}));
  EXPECT_EQ(asked_.back(), std::make_pair(SETTINGS, STAGE));

  veto_ = false;
  controller_.SetGameStateChangeEnabled(false);
  const auto askedBefore = asked_.size();
  controller_.SetGameState(GAMEPLAY);
  controller_.SetGameStateFromBack();
  controller_.SetLastGameState();
  // With changes disabled the calls stop before the question, so listeners are not even asked.
  EXPECT_EQ(asked_.size(), askedBefore);
  EXPECT_EQ(changes_, (std::vector<GameState>{STAGE, SETTINGS}));
}

TEST_F(GameStateTest, BackRemovesTheCurrentStateAndAnnouncesThePreviousWithNoArguments) {
  controller_.SetGameState(STAGE);
  controller_.SetGameState(SETTINGS, {std::any(1)});
  controller_.SetGameStateFromBack();
  EXPECT_EQ(controller_.StatesHistory(), (std::vector<GameState>{STAGE}));
  EXPECT_EQ(changes_.back(), STAGE);
  // SETTINGS was entered with one argument; going back announces STAGE with none, since the
  // history gives back the state only.
  EXPECT_EQ(lastArgCount_, 0u);
  EXPECT_EQ(asked_.back(), std::make_pair(SETTINGS, STAGE));

  // With nothing to go back to, back does nothing and "last state" goes home.
  controller_.SetGameStateFromBack();
  // Still the three earlier changes: STAGE, SETTINGS, and STAGE again through back.
  EXPECT_EQ(changes_.size(), 3u);
  controller_.SetLastGameState();
  EXPECT_EQ(controller_.StatesHistory(), (std::vector<GameState>{DREAM_MACHINE}));
  controller_.SetLastGameState();
  EXPECT_EQ(changes_.size(), 4u) << "home is already current";
}

TEST(GameStatesTest, PopupStatesAreTheStoreAndTheDebugPanel) {
  EXPECT_TRUE(GameStates::ItIsPopupState(STORE_COINS));
  EXPECT_TRUE(GameStates::ItIsPopupState(DEBUG_PANEL));
  EXPECT_FALSE(GameStates::ItIsPopupState(GAMEPLAY));
  // STAGE is no popup state, so the true result shows that a list does not need all its states to
  // be popups.
  const std::vector<GameState> some{STAGE, DEBUG_PANEL};
  const std::vector<GameState> none{STAGE, SETTINGS};
  EXPECT_TRUE(GameStates::ItIsPopupState(some));
  EXPECT_FALSE(GameStates::ItIsPopupState(none));
}

}  // namespace
