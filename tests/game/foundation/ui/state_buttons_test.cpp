/*
 * Checks how the main canvas and two buttons drive the shared GameController. The fixture reaches
 * the controller through Instance(), and the tests compare StatesHistory() after a canvas awakes
 * or a button is clicked. Entering a new state appends to that history and going back shortens it,
 * so an expected list shows the current state, which is last, and the path that led there. The
 * history outlives the canvas that started it, so the table-driven test has to reset the
 * controller between cases.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "engine/scene/scene_object.h"
#include "game/foundation/controller/game_controller.h"
#include "game/foundation/ui/change_state_button.h"
#include "game/foundation/ui/main_canvas.h"
#include "game/foundation/ui/set_last_state_button.h"
#include "tests/game/foundation/foundation_test_support.h"

namespace {

using States = std::vector<GameState>;
using enum GameState;

class StateButtonsTest : public GameTesting::FoundationTest {
 protected:
  GameController& Controller() { return GameController::Instance(); }
  void Enter(std::initializer_list<GameState> states) {
    for (GameState state : states) Controller().SetGameState(state);
  }
  // The object is inactive while the component is added, so awakeGameState is set before the
  // canvas awakes. On an active object the canvas could awake before the caller's state was in
  // place.
  GameCore::UI::MainCanvas& MakeMainCanvas(GameState awake) {
    auto& object = Engine::SceneObject::Create("Main Canvas");
    object.SetActive(false);
    object.AddComponent<GameCore::UI::MainCanvas>().awakeGameState = awake;
    object.SetActive(true);
    return *object.GetComponent<GameCore::UI::MainCanvas>();
  }
};

TEST_F(StateButtonsTest, MainCanvasEntersItsAwakeStateOnceAndIsFoundAgainAfterItGoes) {
  EXPECT_EQ(GameCore::UI::MainCanvas::Instance(), nullptr);
  auto& canvas = MakeMainCanvas(DREAM_MACHINE);
  EXPECT_EQ(Controller().StatesHistory(), States{DREAM_MACHINE});
  EXPECT_EQ(GameCore::UI::MainCanvas::Instance(), &canvas);
  // The state is entered on activation, before any frame runs; the extra frames prove that nothing
  // enters it again later.
  world_.StepFrames(3, 1.0 / 60.0);
  EXPECT_EQ(Controller().StatesHistory(), States{DREAM_MACHINE});

  Engine::Destroy(canvas.GameObject());
  world_.StepFrames(1, 1.0 / 60.0);
  EXPECT_EQ(GameCore::UI::MainCanvas::Instance(), nullptr);
  // The history belongs to the controller, so the second canvas appends STAGE to what the
  // destroyed one left.
  auto& second = MakeMainCanvas(STAGE);
  EXPECT_EQ(GameCore::UI::MainCanvas::Instance(), &second);
  EXPECT_EQ(Controller().StatesHistory(), (States{DREAM_MACHINE, STAGE}));
}

TEST_F(StateButtonsTest, ChangeStateButtonWithLastStateTogglesItsState) {
  Enter({DREAM_MACHINE});
  auto& button = Engine::SceneObject::Create("Settings").AddComponent<ChangeStateButton>();
  button.stateToChange = SETTINGS;
  button.canSetLastState = true;
  button.Clicked();
  EXPECT_EQ(Controller().StatesHistory(), (States{DREAM_MACHINE, SETTINGS}));
  // The button's own state is current now, so this click goes back and removes SETTINGS rather
  // than adding it twice.
  button.Clicked();
  EXPECT_EQ(Controller().StatesHistory(), States{DREAM_MACHINE});
  button.Clicked();
  EXPECT_EQ(Controller().CurrentGameState(), SETTINGS);

  // Without it a second click asks for the state it is already in, which changes nothing.
  button.canSetLastState = false;
  button.Clicked();
  EXPECT_EQ(Controller().StatesHistory(), (States{DREAM_MACHINE, SETTINGS}));
}

TEST_F(StateButtonsTest, BackStepsOverIgnoredStatesAndNeverLoops) {
  struct Case {
    const char* name;
    States history;
    States ignore;
    bool vetoAfterFirstStep;
    States expected;
  };
  const Case cases[] = {
      {"store left behind", {DREAM_MACHINE, STAGE, STORE_COINS, SETTINGS}, {STORE_COINS}, false, {DREAM_MACHINE, STAGE}},
      {"one plain step", {DREAM_MACHINE, STAGE, SETTINGS}, {STORE_COINS}, false, {DREAM_MACHINE, STAGE}},
      {"nothing ignored", {DREAM_MACHINE, STORE_COINS, SETTINGS}, {}, false, {DREAM_MACHINE, STORE_COINS}},
      {"several ignored in a row", {DREAM_MACHINE, STAGE, PAUSE, STORE_COINS, SETTINGS}, {STORE_COINS, PAUSE}, false,
       {DREAM_MACHINE, STAGE}},
      // Home cannot be left by going back; an ignore list that holds it must still end there.
      {"home ignored", {DREAM_MACHINE, STORE_COINS, SETTINGS}, {STORE_COINS, DREAM_MACHINE}, false, {DREAM_MACHINE}},
      // A veto leaves the state where it is; the walk must end rather than ask again for ever.
      {"vetoed step", {DREAM_MACHINE, STAGE, STORE_COINS, SETTINGS}, {STORE_COINS}, true,
       {DREAM_MACHINE, STAGE, STORE_COINS}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the history of the previous case; without this the states below would be added to it.
    GameController::GameDestroyed();
    for (GameState state : c.history) Controller().SetGameState(state);
    auto& button = Engine::SceneObject::Create("Back").AddComponent<CoreUi::SetLastStateButton>();
    button.ignoreStates = c.ignore;
    int steps = 0;
    // Subscribed after the history has been entered, so steps counts only the changes that the
    // click causes.
    Controller().OnGameStateWillChange += [&](GameState, GameState, bool& prevent) {
      prevent = c.vetoAfterFirstStep && steps > 0;
      ++steps;
    };
    // For "store left behind" the click leaves SETTINGS, lands on the ignored STORE_COINS and goes
    // on to STAGE. In the vetoed case the first step passes with steps at 0, the second is
    // prevented with steps at 1, and STORE_COINS stays current.
    button.Clicked();
    EXPECT_EQ(Controller().StatesHistory(), c.expected);
  }
}

TEST_F(StateButtonsTest, BackIgnoresTheCoinStoreByDefault) {
  EXPECT_EQ(CoreUi::SetLastStateButton().ignoreStates, States{STORE_COINS});
}

}  // namespace
