/*
 * Checks two process-wide registration points, the banner and the main screen, and the cached
 * lookup of the level, each case in a fresh world. With nothing registered, the cases count Info
 * log lines to prove that repeated calls do nothing and are reported once. With an implementation
 * in place, they check that calls and shown notices reach it, and stop once it is unregistered or
 * the connection object is gone. The last case swaps the level object to see the cached pointer
 * renewed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/scene_functions.h"
#include "engine/scene/scene_object.h"
#include "game/duel/level/duel_level.h"
#include "game/duel/seams/ads_banner.h"
#include "game/duel/seams/game_screens.h"
#include "game/foundation/windows/window.h"
#include "tests/engine/scene/scene_test_support.h"
#include "tests/game/duel/duel_test_level.h"

namespace {

using Engine::LogKind;
using Engine::SceneObject;
using GameTesting::DuelTestLevel;

class RecordingBanner : public Game::IAdsBanner {
 public:
  void ShowBanner() override { calls.push_back("show"); }
  void HideBanner() override { calls.push_back("hide"); }
  std::vector<std::string> calls;
};

// The seams keep their registration and their one line for the whole process; each case starts as
// a new process would.
class DuelSeamsTest : public Engine::Testing::WorldTest {
 protected:
  DuelSeamsTest() {
    Game::AdsBanner::Reset();
    Game::IMainScreen::Reset();
  }
  ~DuelSeamsTest() override {
    Game::AdsBanner::Reset();
    Game::IMainScreen::Reset();
  }

  // Compares whole messages, so a line that merely contains the text is not counted; each
  // comparison adds 0 or 1.
  int InfoLines(std::string_view text) const {
    int count = 0;
    for (const auto& entry : logs_.Entries()) count += entry.kind == LogKind::Info && entry.message == text;
    return count;
  }
};

TEST_F(DuelSeamsTest, BannerCallsWithoutAdvertisementRulesDoNothingAndSaySoOnce) {
  for (int fight = 0; fight < 3; ++fight) {
    Game::AdsBanner::ShowBanner();
    Game::AdsBanner::HideBanner();
  }
  // Six calls were made, so a count of one also proves that show and hide share the notice.
  EXPECT_EQ(InfoLines(Game::AdsBanner::kNotInstalledMessage), 1);
}

TEST_F(DuelSeamsTest, BannerCallsReachTheRegisteredRulesInOrder) {
  auto banner = std::make_shared<RecordingBanner>();
  Game::AdsBanner::Register(banner);
  Game::AdsBanner::ShowBanner();
  Game::AdsBanner::HideBanner();
  EXPECT_EQ(banner->calls, (std::vector<std::string>{"show", "hide"}));
  EXPECT_EQ(InfoLines(Game::AdsBanner::kNotInstalledMessage), 0);

  // Unregistered again: back to doing nothing, with the one line.
  Game::AdsBanner::Register(nullptr);
  // The earlier calls found a banner and logged nothing, so this first call without one takes the
  // count from 0 to 1.
  Game::AdsBanner::ShowBanner();
  EXPECT_EQ(banner->calls.size(), 2u);
  EXPECT_EQ(InfoLines(Game::AdsBanner::kNotInstalledMessage), 1);
}

class TestMainScreen : public Utils::UI::Window, public Game::IMainScreen {
 public:
  Utils::UI::Window& MainWindow() override { return *this; }
};

TEST_F(DuelSeamsTest, WithoutAMainScreenASubscriptionIsEmptyAndSaidOnce) {
  auto first = Game::IMainScreen::SubscribeShown([](Utils::UI::Window&) {});
  auto second = Game::IMainScreen::SubscribeShown([](Utils::UI::Window&) {});
  EXPECT_FALSE(first.Connected());
  EXPECT_FALSE(second.Connected());
  EXPECT_EQ(InfoLines(Game::IMainScreen::kNoMainScreenMessage), 1);
}

TEST_F(DuelSeamsTest, TheMainScreensShownReachesASubscriberUntilItsConnectionEnds) {
  auto& screen = SceneObject::Create("Main Screen").AddComponent<TestMainScreen>();
  screen.Initialize();
  int shown = 0;
  {
    // The connection lives only in this block; leaving it ends the subscription.
    auto connection = Game::IMainScreen::SubscribeShown([&](Utils::UI::Window&) { ++shown; });
    ASSERT_TRUE(connection.Connected());
    // Without a transitions manager the window shows at once.
    screen.Show();
    EXPECT_EQ(shown, 1);
    // Hidden first, so that the next Show is a fresh showing and an unchanged count can only come
    // from the ended connection.
    screen.Hide();
  }
  screen.Show();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(InfoLines(Game::IMainScreen::kNoMainScreenMessage), 0);
}

TEST_F(DuelSeamsTest, TheLevelIsFoundAgainAfterTheOneItCachedWasDestroyed) {
  // A failed lookup must not be remembered, or the level created next would not be found.
  EXPECT_EQ(Game::Level::IDuelLevel::Instance(), nullptr);

  auto& first = SceneObject::Create("First Level").AddComponent<DuelTestLevel>();
  EXPECT_EQ(Game::Level::IDuelLevel::Instance(), &first);

  Engine::Destroy(first.GameObject());
  // Lets a frame pass so the destruction is carried out before the lookup is repeated.
  world_.StepFrames(1, 0.02);
  auto& second = SceneObject::Create("Second Level").AddComponent<DuelTestLevel>();
  // Differs from the default of true, so the answer read through the interface is known to come
  // from the second level.
  second.ready = false;
  auto* found = Game::Level::IDuelLevel::Instance();
  ASSERT_EQ(found, &second);
  EXPECT_FALSE(found->IsConfigReady());
}

}  // namespace
