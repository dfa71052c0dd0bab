#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/app_paths.h"
#include "engine/scene/scene_functions.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/duel/car/car_facade.h"
#include "game/duel/hud/booster_window.h"
#include "game/foundation/data/user_data_manager.h"
#include "game/foundation/startup/bootstrap.h"
#include "game/screens/cars/select_car_window.h"
#include "game/screens/shop/shop_window.h"
#include "game/screens/top_bar/bottom_view.h"
#include "game/screens/top_bar/top_bar_window.h"
#include "game/screens/main_menu/main_window.h"
#include "game/screens/result/complete_window.h"
#include "game/screens/tournament/leader_boards_window.h"
#include "platform/desktop/analytics_plugin.h"
#include "tests/game/screens/flow/flow_fixture.h"

namespace GameTesting {

// Fights played from the menu: a won fight goes through the ladder to the result screen, and the
// menu between fights offers an interstitial when the pacing period has passed.
class PlayFlowTest : public GameplayFlowTest {
 protected:
  // An interstitial is due again this long after the last.
  static constexpr auto kInterstitialPeriod = std::chrono::seconds(60);

  bool NextFightInMenu(int opponent) const {
    return level->IsConfigReady() && level->CurrentOpponentIndex() == opponent && MenuShown();
  }
  bool ResultShown() const { return Shown(Game::Screens::CompleteWindow::Instance()); }

  void StrongPlayer() {
    player->Upgrades().engine = 15;
    versus->playerCarFacade->upgrades.engine = 15;
  }

  static std::size_t InterstitialsAsked() { return MediationCalls("ShowInterstitial").size(); }

  // Match events as the analytics file holds them, in order.
  std::vector<std::string> MatchEventsInFile() const {
    Platform::AnalyticsPlugin::Flush();
    std::vector<std::string> names;
    std::ifstream file(Engine::AppPaths::PersistentDataPath() / Platform::AnalyticsPlugin::kFileName);
    std::string line;
    while (std::getline(file, line)) {
      const auto record = nlohmann::json::parse(line, nullptr, false);
      if (record.is_discarded() || record.value("call", "") != "logEvent") continue;
      const auto& arguments = record["arguments"];
      if (arguments.empty() || !arguments[0].is_string()) continue;
      const std::string name = arguments[0];
      if (name == "level_start" || name == "level_completed" || name == "level_failed" || name == "video_for_continue") {
        names.push_back(name);
      }
    }
    return names;
  }

  // Plays a fight from the menu's PLAY to the result screen, the pacing clock moved past the
  // interstitial period meanwhile.
  void PlayToResult() {
    ASSERT_TRUE(MenuShown());
    StrongPlayer();
    Click(*Game::Screens::MainWindow::Instance(), "PlayButton");
    ASSERT_NE(versus->CurrentState(), Game::Car::VersusManager::State::BeforePlay) << "PLAY starts the match";
    EXPECT_TRUE(Game::Screens::MainWindow::Instance()->IsHidden());
    auto* booster = Engine::FindObjectOfType<Game::UI::BoosterWindow>(true);
    ASSERT_NE(booster, nullptr);
    EXPECT_FALSE(booster->IsHidden()) << "the in-fight windows come with the match";
    clock_.Advance(kInterstitialPeriod + std::chrono::seconds(1));
    // A won fight shows the tournament ladder first; its continue control leads on to the result.
    auto* ladder = Engine::FindObjectOfType<Game::Screens::LeaderBoardsWindow>(true);
    ASSERT_NE(ladder, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return ResultShown() || Shown(ladder); }, 90.0));
    if (Shown(ladder)) {
      ASSERT_TRUE(FramesUntil([&] { return ladder->goNext && ladder->goNext->ActiveInHierarchy(); }, 10.0));
      EXPECT_FALSE(ResultShown()) << "the result waits for the ladder";
      ++laddersClosed;
      Click(*ladder->goNext);
      ASSERT_TRUE(FramesUntil([this] { return ResultShown(); }, 5.0));
    }
    // The count-up is over and the normal button is there.
    Frames(20);
    EXPECT_FALSE(MenuShown()) << "the result screen is shown alone";
  }

  int laddersClosed = 0;
};

}  // namespace GameTesting
