#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/app_paths.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/scene/scene_functions.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/storage/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/content/game_prefabs.h"
#include "game/content/gameplay_scene.h"
#include "game/duel/car/car_facade.h"
#include "game/duel/hud/booster_window.h"
#include "game/duel/level/level_facade.h"
#include "game/duel/match/versus_manager.h"
#include "game/duel/player/player_data.h"
#include "game/duel/player/player_facade.h"
#include "game/foundation/data/user_data_manager.h"
#include "game/foundation/remote/remote_config.h"
#include "game/foundation/startup/bootstrap.h"
#include "game/screens/cars/select_car_window.h"
#include "game/screens/shop/shop_window.h"
#include "game/screens/top_bar/bottom_view.h"
#include "game/screens/top_bar/top_bar_window.h"
#include "game/screens/main_menu/main_window.h"
#include "game/screens/result/complete_window.h"
#include "game/screens/tournament/leader_boards_window.h"
#include "platform/desktop/analytics_plugin.h"
#include "tests/game/foundation/foundation_test_support.h"
#include "tests/sdk/sdk_fixture.h"

namespace GameTesting {

// The whole gameplay scene as the game builds it, over the advertising SDK and the desktop
// mediation, played only through presses on the screen: the frame loop is stepped with the
// physics step as its delta, and the pacing clock is moved by hand.
class PlayFlowTest : public SdkTesting::SdkTest {
 protected:
  static constexpr double kFrame = 0.02;
  // The scripted level run's seed: with it the strong player wins the first level's fights.
  static constexpr int kSeed = 20261228;
  static constexpr int kScreenWidth = 1080;
  static constexpr int kScreenHeight = 1920;
  // An interstitial is due again this long after the last.
  static constexpr auto kInterstitialPeriod = std::chrono::seconds(60);

  PlayFlowTest() {
    Engine::AppPaths::SetResourcesDirectory(std::nullopt);
    const auto shipped = Engine::AppPaths::DataPath();
    const auto runResources = root_ / "resources";
    Engine::AppPaths::SetResourcesDirectory(runResources);
    for (const char* folder : {"Cars", "Sounds", "Match", "Levels", "Level", "Maps", "Traps", "Player", "Hud", "Utils", "Screens"}) {
      if (std::filesystem::exists(shipped / folder)) {
        std::filesystem::copy(shipped / folder, runResources / folder, std::filesystem::copy_options::recursive);
      }
    }
    // The headless stand-in closes a shown ad on the next hand-over, and a video watched to its end.
    Platform::DesktopSettings::SetForTests("mediation.headlessCloseSeconds", 0);
    Engine::Screen::SetSize(kScreenWidth, kScreenHeight);
    // The rules start over on the test's clock.
    AdsConfig::ResetForNewProcess();
    Game::Screens::CompleteWindow::ResetForNewProcess();
    Game::Screens::MainWindow::ResetForNewProcess();
  }
  ~PlayFlowTest() override {
    Game::Screens::CompleteWindow::ResetForNewProcess();
    Game::Screens::MainWindow::ResetForNewProcess();
  }

  // interstitialSeconds: the pacing period the remote configuration gives.
  void StartGame(const char* interstitialSeconds = "60") {
    WriteRemote(std::string(R"({"SHOW_INTERSTITIAL": "TRUE", "interstitial_first_session": "TRUE", "interstitial_freq_seconds": ")") +
                interstitialSeconds + "\"}");
    WriteRules(R"({"interstitialPlacement": "Menu", "videoAdsConfigs": [{"placement": "Multiply", "type": "RewardMultiplier"}]})");
    StartAds();
    ASSERT_TRUE(StepUntil([] { return Game::RemoteConfig::IsReady(); }));
    Game::Content::RegisterGamePrefabs();
    // Both drivers draw their shifts from the shared sequence: with a known seed and a strong
    // engine the player's car wins its fights.
    Engine::Random::InitState(kSeed);
    Game::Content::GameplayScene::Build(*Engine::SceneManager::GetActiveScene());
    level = Game::Level::LevelFacade::Instance();
    ASSERT_NE(level, nullptr);
    versus = level->VersusManager();
    player = level->Player();
  }

  void Frames(int count) { Step(count, kFrame); }
  bool FramesUntil(const std::function<bool()>& done, double seconds) {
    return StepUntil(done, static_cast<int>(seconds / kFrame));
  }

  // A press and release at the centre of what the object shows, through the event system; each
  // frame starts with the input's edges cleared, as the window's event pump does.
  // The control of that name inside the window (several windows have a "VideoButton").
  void Click(Utils::UI::Window& window, const char* objectName) {
    auto* object = FindUnder(window.GameObject().Transform(), objectName);
    ASSERT_NE(object, nullptr) << objectName;
    Click(*object);
  }
  static Engine::SceneObject* FindUnder(Engine::Transform& parent, std::string_view name) {
    for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
      auto& child = parent.GetChild(i);
      if (child.GameObject().Name() == name) return &child.GameObject();
      if (auto* found = FindUnder(child, name)) return found;
    }
    return nullptr;
  }
  void Click(Engine::SceneObject& target) {
    auto* object = &target;
    ASSERT_TRUE(object->ActiveInHierarchy()) << object->Name();
    const auto corners = object->GetComponent<Engine::RectTransform>()->GetWorldCorners();
    const Engine::Vector2 centre{(corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f};
    Engine::Input::BeginFrame();
    Engine::Input::MoveMouse(centre);
    Engine::Input::PressMouse(0);
    Frames(1);
    Engine::Input::BeginFrame();
    Engine::Input::ReleaseMouse(0);
    Frames(1);
    Engine::Input::BeginFrame();
  }

  static bool Shown(Utils::UI::Window* window) { return window != nullptr && window->CurrentState() == Utils::UI::Window::State::Shown; }
  bool MenuShown() const { return Shown(Game::Screens::MainWindow::Instance()); }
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

  Engine::ManualClock clock_{LocalTime(2024, 3, 7, 9, 5, 0)};
  Game::Level::LevelFacade* level = nullptr;
  Game::Car::VersusManager* versus = nullptr;
  Game::Player::PlayerFacade* player = nullptr;
  int laddersClosed = 0;
};

}  // namespace GameTesting
