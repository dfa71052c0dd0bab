#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "engine/core/app_paths.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/storage/prefs.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "game/content/game_prefabs.h"
#include "game/content/gameplay_scene.h"
#include "game/duel/level/level_facade.h"
#include "game/duel/match/versus_manager.h"
#include "game/duel/player/player_data.h"
#include "game/duel/player/player_facade.h"
#include "game/foundation/remote/remote_config.h"
#include "game/foundation/windows/window.h"
#include "game/screens/main_menu/main_window.h"
#include "game/screens/result/complete_window.h"
#include "tests/game/foundation/foundation_test_support.h"
#include "tests/sdk/sdk_fixture.h"

namespace GameTesting {

// The whole gameplay scene as the game builds it, over the advertising SDK and the desktop
// mediation, played only through presses on the screen: the frame loop is stepped with the
// physics step as its delta, and the pacing clock is moved by hand.
class GameplayFlowTest : public SdkTesting::SdkTest {
 protected:
  using State = Utils::UI::Window::State;

  static constexpr double kFrame = 0.02;
  // The scripted level run's seed: with it the strong player wins the first level's fights.
  static constexpr int kSeed = 20261228;
  static constexpr int kScreenWidth = 1080;
  static constexpr int kScreenHeight = 1920;

  GameplayFlowTest() {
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
  ~GameplayFlowTest() override {
    Game::Screens::CompleteWindow::ResetForNewProcess();
    Game::Screens::MainWindow::ResetForNewProcess();
  }

  // interstitialSeconds: the pacing period the remote configuration gives; moreRemote: further
  // remote values, each as ", \"key\": \"value\"".
  void StartGame(const char* interstitialSeconds = "60", const std::string& moreRemote = "") {
    WriteRemote(std::string(R"({"SHOW_INTERSTITIAL": "TRUE", "interstitial_first_session": "TRUE", "interstitial_freq_seconds": ")") +
                interstitialSeconds + "\"" + moreRemote + "}");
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
  // Frames until done holds, waiting a little between frames for answers that come over the
  // network; false when the wall time given (a guard against a hang, not a measure) passed first.
  bool FramesUntilAnswered(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // A press and release at the centre of what the object shows, through the event system; each
  // frame starts with the input's edges cleared, as the window's event pump does.
  // The control of that name inside the window (several windows have a "VideoButton").
  void Click(Utils::UI::Window& window, const char* objectName) {
    auto* object = FindUnder(window.GameObject().Transform(), objectName);
    ASSERT_NE(object, nullptr) << objectName;
    Click(*object);
  }
  // The first object of that name under the parent, depth first, inactive ones included.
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
    ScrollIntoView(*object);
    const auto centre = ScreenCentre(*object);
    ASSERT_TRUE(centre.x > 0.0f && centre.x < kScreenWidth && centre.y > 0.0f && centre.y < kScreenHeight)
        << object->Name() << " is off the screen";
    Engine::Input::BeginFrame();
    Engine::Input::MoveMouse(centre);
    Engine::Input::PressMouse(0);
    Frames(1);
    Engine::Input::BeginFrame();
    Engine::Input::ReleaseMouse(0);
    Frames(1);
    Engine::Input::BeginFrame();
  }
  // A control in a scrolling list that lies outside the list's band is scrolled to the band's
  // middle first, as a player drags it there before pressing it.
  void ScrollIntoView(Engine::SceneObject& object) {
    auto* scroll = object.GetComponentInParent<Engine::ScrollRect>();
    if (scroll == nullptr || !scroll->viewport || !scroll->content) return;
    const auto band = scroll->viewport->GetWorldCorners();
    const auto content = scroll->content->GetWorldCorners();
    const auto at = object.GetComponent<Engine::RectTransform>()->GetWorldCorners();
    const float middle = (at[0].y + at[2].y) / 2.0f;
    if (middle > band[0].y && middle < band[2].y) return;
    const float bandHeight = band[2].y - band[0].y;
    const float range = (content[2].y - content[0].y) - bandHeight;
    if (range <= 0.0f) return;
    const float fromTop = content[2].y - at[2].y - (bandHeight - (at[2].y - at[0].y)) / 2.0f;
    scroll->SetVerticalNormalizedPosition(std::clamp(1.0f - fromTop / range, 0.0f, 1.0f));
    Frames(1);
  }
  static Engine::Vector2 ScreenCentre(Engine::SceneObject& object) {
    const auto corners = object.GetComponent<Engine::RectTransform>()->GetWorldCorners();
    return {(corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f};
  }

  static bool Shown(Utils::UI::Window* window) { return window != nullptr && window->CurrentState() == State::Shown; }
  bool MenuShown() const { return Shown(Game::Screens::MainWindow::Instance()); }

  // The profile as the preference file keeps it: the store is closed and the file opened again, so
  // what is read is what reached the disk.
  static std::optional<Game::Player::PlayerData> ReopenedProfile() {
    ReopenPreferences();
    return Game::Player::PlayerData::Parse(Engine::Prefs::GetString(Game::Player::PlayerFacade::kSaveKey));
  }
  static void ReopenPreferences() {
    const auto file = Engine::Prefs::File();
    Engine::Prefs::Reset();
    Engine::Prefs::Open(file);
  }

  Engine::ManualClock clock_{LocalTime(2024, 3, 7, 9, 5, 0)};
  Game::Level::LevelFacade* level = nullptr;
  Game::Car::VersusManager* versus = nullptr;
  Game::Player::PlayerFacade* player = nullptr;
};

}  // namespace GameTesting
