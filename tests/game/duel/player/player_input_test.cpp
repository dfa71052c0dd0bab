/*
 * Feeds mouse and key events into a real match and checks when the player's car boosts and when a
 * double tap ends a lost match. Each Frame opens an input frame, feeds it and runs one step of
 * 0.02 s, so times are counted in frames. A press stays held over later frames until it is
 * released. Input is global state, so the fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/input/input.h"
#include "engine/scene/base_input.h"
#include "engine/scene/event_system.h"
#include "engine/scene/standalone_input_module.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/duel/match/reward_info.h"
#include "game/duel/match/versus_manager.h"
#include "game/duel/player/player_facade.h"
#include "tests/game/duel/hud/match_display_test_support.h"

namespace {

using Engine::Input;
using State = Game::Car::VersusManager::State;

// The player's finger on a real match: frames of 0.02 s with the input fed before each.
class PlayerInputTest : public GameTesting::MatchDisplayTest {
 protected:
  void SetUp() override {
    Input::Reset();
    StartMatch();
    Steps(1);
  }
  void TearDown() override { Input::Reset(); }

  // BeginFrame has to come before the feed, so that what is fed belongs to the frame the step then
  // handles. Without a feed the frame passes with held buttons still held.
  void Frame(const std::function<void()>& feed = [] {}) {
    Input::BeginFrame();
    feed();
    Steps(1);
  }
  void Press() {
    Frame([] { Input::PressMouse(0); });
  }
  void Release() {
    Frame([] { Input::ReleaseMouse(0); });
  }
};

TEST_F(PlayerInputTest, HoldingTheScreenBoostsOnlyBetweenPlayAndTheMatchsCompletion) {
  car->boost = 50.0f;
  Press();
  EXPECT_FALSE(car->isBoost) << "no input before the match";
  Release();
  player->Play();
  Press();
  EXPECT_TRUE(car->isBoost);
  Frame();
  EXPECT_TRUE(car->isBoost) << "held";
  Release();
  EXPECT_FALSE(car->isBoost);
  Frame([] { Input::PressKey(Engine::KeyCode::Space); });
  EXPECT_TRUE(car->isBoost) << "the space key boosts on the desktop";
  Frame([] { Input::ReleaseKey(Engine::KeyCode::Space); });
  versus->Completed(Game::Car::RewardInfo{});
  EXPECT_FALSE(player->Enabled());
  Press();
  EXPECT_FALSE(car->isBoost);
}

// The car's boost is switched back on while the finger is still down. The next frame must end it
// for a car that has not won and leave it alone for a winner.
TEST_F(PlayerInputTest, AfterTheTankRanDryTheFingerMustBeLiftedOnceUnlessTheCarHasWon) {
  struct Case {
    bool won;
    bool boostsWhileHeld;
  };
  const Case cases[] = {{false, false}, {true, true}};
  for (const auto& c : cases) {
    player->Play();
    car->isWon = c.won;
    car->boost = 50.0f;
    Press();
    player->OnBoostEmpty();
    car->isBoost = true;
    Frame();
    EXPECT_EQ(car->isBoost, c.boostsWhileHeld) << c.won;
    Release();
    EXPECT_FALSE(player->needToLostInput) << c.won << ": the release clears it";
    Press();
    EXPECT_TRUE(car->isBoost) << c.won << ": the next burst";
    Release();
  }
}

TEST_F(PlayerInputTest, ANearlyEmptyTankAndALostFightLeaveTheBoostAsItIs) {
  player->Play();
  // One step would use up all of it, so the press must not start a boost.
  car->boost = 1.0f;  // the burn of one step
  car->isBoost = false;
  Press();
  EXPECT_FALSE(car->isBoost) << "nothing to burn";
  Release();

  car->boost = 50.0f;
  // The state is set directly, so the input rule is tested without driving the match there.
  versus->SetCurrentState(State::OpponentWinning);
  Press();
  EXPECT_FALSE(car->isBoost) << "the loser's input is over";
  Release();
  car->isWon = true;
  versus->SetCurrentState(State::Bonus);
  Press();
  EXPECT_TRUE(car->isBoost) << "a winner boosts along the bonus road";
  Release();
}

TEST_F(PlayerInputTest, APressOnTheInterfaceDoesNotBoost) {
  auto& events = Engine::SceneObject::Create("EventSystem");
  events.AddComponent<Engine::EventSystem>();
  events.AddComponent<Engine::BaseInput>();
  events.AddComponent<Engine::StandaloneInputModule>();
  auto& button = Child(*canvas, "Button");
  auto& rect = *button.GetComponent<Engine::RectTransform>();
  // The button is 400 units wide and high from the corner at zero, so (100, 100) and (300, 50) hit
  // it and (700, 1500) does not.
  rect.SetAnchorsAndPivot({0.0f, 0.0f}, {0.0f, 0.0f});
  rect.SetSizeDelta({400.0f, 400.0f});
  button.AddComponent<Engine::Image>();
  button.SetActive(true);
  player->Play();
  car->boost = 50.0f;
  struct Case {
    glm::vec2 at;
    bool boosts;
  };
  const Case cases[] = {{{100.0f, 100.0f}, false}, {{700.0f, 1500.0f}, true}, {{300.0f, 50.0f}, false}};
  for (const auto& c : cases) {
    car->isBoost = false;
    // The pointer gets a frame of its own at the new place before the press, and another frame
    // follows the press with the button held.
    Frame([&] { Input::MoveMouse(c.at); });
    Frame([] { Input::PressMouse(0); });
    Frame();
    EXPECT_EQ(car->isBoost, c.boosts) << c.at.x << ", " << c.at.y;
    Release();
  }
}

// --- The double tap after a loss ---

class DoubleTapTest : public PlayerInputTest {
 protected:
  // The fight starts and the player's car is dragged onto the line.
  void Lose() {
    versus->Restore();
    versus->StartGameplay();
    Steps(2);
    car->ReachedLine(*car);
    ASSERT_EQ(versus->CurrentState(), State::OpponentWinning);
    ASSERT_FALSE(versus->IsPlayerWon());
  }
  // A press, then `frames` frames later the next one (frames of 20 ms).
  void TwoPresses(int frames) {
    Press();
    Release();
    // Press and release take a frame each, so the loop fills in frames - 2: for 7 it runs five
    // empty frames and the second press comes 7 frames, or 140 ms, after the first.
    for (int i = 2; i < frames; ++i) Frame();
    Press();
    Release();
  }
};

TEST_F(DoubleTapTest, TwoPressesCloserThanAFifthOfASecondAfterALossEndTheMatch) {
  struct Case {
    int frames;
    bool ends;
  };
  // 140 ms and 180 ms end it; 200 ms and 260 ms do not.
  const Case cases[] = {{7, true}, {9, true}, {10, false}, {13, false}};
  for (const auto& c : cases) {
    Lose();
    bool completed = false;
    Engine::Connection done = versus->Completed.Connect([&](const Game::Car::RewardInfo&) { completed = true; });
    TwoPresses(c.frames);
    EXPECT_EQ(completed, c.ends) << c.frames * 20 << " ms";
    EXPECT_EQ(versus->CurrentState() == State::Complete, c.ends) << c.frames * 20 << " ms";
  }
}

TEST_F(DoubleTapTest, ASlowPressIsRememberedSoTheNextQuickOneEndsTheMatch) {
  Lose();
  // 15 frames are 300 ms, too slow to end the match, but the second press becomes the one that the
  // next press is measured against.
  TwoPresses(15);
  ASSERT_NE(versus->CurrentState(), State::Complete);
  for (int i = 2; i < 6; ++i) Frame();
  Press();
  EXPECT_EQ(versus->CurrentState(), State::Complete) << "100 ms after the slow second press";
}

TEST_F(DoubleTapTest, QuickPressesDuringTheFightOrAfterAWinDoNothing) {
  versus->Restore();
  versus->StartGameplay();
  Steps(2);
  // Five frames are 100 ms, quick enough after a loss, so the state of the match is what blocks
  // the double tap here and after the win below.
  TwoPresses(5);
  EXPECT_EQ(versus->CurrentState(), State::Playing);
  opponent->ReachedLine(*opponent);
  ASSERT_TRUE(versus->IsPlayerWon());
  TwoPresses(5);
  EXPECT_NE(versus->CurrentState(), State::Complete);
}

}  // namespace
