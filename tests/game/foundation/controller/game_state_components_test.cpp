/*
 * Tests three scene components that react to GameController's state changes: one switches its
 * object on and off, one raises events, and one plays or stops a named sound. The tests drive the
 * controller with SetGameState and look at the effect straight after the call, stepping a frame
 * only where a component has to start or be destroyed first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/foundation/controller/game_controller.h"
#include "game/foundation/controller/game_state_enabler.h"
#include "game/foundation/controller/game_state_sound.h"
#include "game/foundation/controller/game_state_trigger.h"
#include "game/foundation/controller/named_sound_player.h"
#include "tests/game/foundation/foundation_test_support.h"

namespace {

using enum GameState;
constexpr double kFrame = 1.0 / 60.0;

class GameStateComponentsTest : public GameTesting::FoundationTest {
 protected:
  GameController& controller_ = GameController::Instance();
};

TEST_F(GameStateComponentsTest, EnablerFollowsChangesOnlyAndKeepsListeningWhileInactive) {
  controller_.SetGameState(STAGE);
  auto& object = Engine::SceneObject::Create("Panel");
  object.AddComponent<GameStateEnabler>().activeOnStates = {SETTINGS, GAMEPLAY};
  // STAGE is not in the list, yet the panel stays on after its first frame, because only later
  // changes are acted on.
  world_.StepFrame(kFrame);
  EXPECT_TRUE(object.ActiveSelf()) << "the current state is not looked at";

  // TAP_TO_PLAY switches the object off, so SETTINGS can switch it on again only if the component
  // goes on listening while inactive.
  const struct {
    GameState state;
    bool active;
  } steps[] = {{TAP_TO_PLAY, false}, {SETTINGS, true}, {STAGE, false}, {GAMEPLAY, true}};
  for (const auto& step : steps) {
    controller_.SetGameState(step.state);
    EXPECT_EQ(object.ActiveSelf(), step.active) << EnumName(step.state);
  }
}

TEST_F(GameStateComponentsTest, TriggerRaisesOneOfItsEventsForTheCurrentStateAndEachChange) {
  struct Case {
    std::optional<std::vector<GameState>> entries;
    std::string expected;  // one letter per evaluation: T triggered, I invalid
  };
  // The letters stand for the first frame in DREAM_MACHINE, then STAGE, then GAMEPLAY, so a list
  // of STAGE alone gives I, T, I. An empty list matches no state and reports each as invalid,
  // while no list at all raises neither event.
  const Case cases[] = {
      {std::vector<GameState>{STAGE, ANY}, "TTT"},
      {std::vector<GameState>{STAGE}, "ITI"},
      {std::vector<GameState>{}, "III"},
      {std::nullopt, ""},
  };
  for (const auto& c : cases) {
    // The previous case ended in SETTINGS; this puts each one back to the same starting state.
    controller_.SetGameState(DREAM_MACHINE);
    auto& object = Engine::SceneObject::Create("Trigger");
    auto& trigger = object.AddComponent<GameStateTrigger>();
    trigger.TriggerGameStates = c.entries;
    std::string seen;
    trigger.OnTriggered += [&] { seen += 'T'; };
    trigger.OnInvalidState += [&] { seen += 'I'; };
    EXPECT_EQ(seen, "") << "nothing before its first frame";
    world_.StepFrame(kFrame);
    controller_.SetGameState(STAGE);
    controller_.SetGameState(GAMEPLAY);
    EXPECT_EQ(seen, c.expected);
    Engine::Destroy(object);
    world_.StepFrame(kFrame);
    controller_.SetGameState(SETTINGS);
    EXPECT_EQ(seen, c.expected) << "a destroyed trigger no longer listens";
  }
}

class RecordingSounds : public Engine::Component, public INamedSoundPlayer {
 public:
  void PlayNamedSound(std::string_view name) override { calls.push_back("play " + std::string(name)); }
  void StopNamedSound(std::string_view name) override { calls.push_back("stop " + std::string(name)); }
  std::vector<std::string> calls;
};

TEST_F(GameStateComponentsTest, SoundPlaysInItsStatesAndStopsElsewhereWhileEnabled) {
  // Nothing hands this player to the sound component, which has to find it in the scene by itself.
  auto& sounds = Engine::SceneObject::Create("SoundsController").AddComponent<RecordingSounds>();
  auto& object = Engine::SceneObject::Create("Music");
  auto& stateSound = object.AddComponent<GameStateSound>();
  stateSound.sound = "MenuMusic";
  stateSound.validStates = {DREAM_MACHINE, STAGE};
  stateSound.StopOnInvalidState = true;

  controller_.SetGameState(STAGE);
  controller_.SetGameState(GAMEPLAY);
  stateSound.SetEnabled(false);
  controller_.SetGameState(DREAM_MACHINE);
  stateSound.SetEnabled(true);
  stateSound.StopOnInvalidState = false;
  controller_.SetGameState(SETTINGS);
  controller_.SetGameState(STAGE);
  // STAGE plays and GAMEPLAY stops. DREAM_MACHINE arrives while the component is disabled and is
  // not made up for on enabling. SETTINGS is silent because stopping was switched off, and STAGE
  // plays again.
  EXPECT_EQ(sounds.calls, (std::vector<std::string>{"play MenuMusic", "stop MenuMusic", "play MenuMusic"}));
}

TEST_F(GameStateComponentsTest, SoundWithoutASoundsControllerDoesNothing) {
  auto& stateSound = Engine::SceneObject::Create("Music").AddComponent<GameStateSound>();
  stateSound.sound = "MenuMusic";
  stateSound.validStates = {STAGE};
  controller_.SetGameState(STAGE);
  EXPECT_EQ(CountLogs(Engine::LogKind::Error) + CountLogs(Engine::LogKind::Exception), 0);
}

}  // namespace
