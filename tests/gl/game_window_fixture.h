#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/app_paths.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/render/gl_render_backend.h"
#include "engine/render/renderer.h"
#include "engine/scene/event_system.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/raycast_result.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/texture_image.h"
#include "engine/window/window.h"
#include "engine/window/window_input.h"
#include "game/content/game_prefabs.h"
#include "game/content/gameplay_scene.h"
#include "game/foundation/remote/remote_config.h"
#include "game/foundation/windows/window.h"
#include "game/screens/main_menu/main_window.h"
#include "game/screens/result/complete_window.h"
#include "platform/desktop/mediation_ad_modal_overlay.h"
#include "platform/desktop/web_view_ad_modal_overlay.h"
#include "platform/desktop/web_view_ads_plugin.h"
#include "sdk/ads/sdk_startup.h"
#include "tests/game/foundation/foundation_test_support.h"
#include "tests/gl/gl_test_support.h"
#include "tests/sdk/sdk_fixture.h"

namespace GameTesting {

// The whole game's "Gameplay" scene in a real window on the virtual display, over the framework,
// the SDK and the desktop mediation with its ads drawn in the window: the frame loop is stepped with
// a fixed delta, reads its input from the window's event queue as a run of the game does, and
// presents every frame. Clicks are mouse events put into that queue at a control's screen position,
// so they take the player's whole input path; pictures are read back as --screenshot does.
// Run by tests/gl/run_under_xvfb.sh; without it every case is skipped.
class GameWindowTest : public SdkTesting::SdkTest {
 protected:
  static constexpr double kFrame = 0.02;
  static constexpr std::chrono::milliseconds kFrameMilliseconds{20};
  // With this seed and a strong engine the player wins the first level's fights.
  static constexpr int kSeed = 20261228;
  // Portrait 9:16, small enough for the virtual display.
  static constexpr int kWidth = 504;
  static constexpr int kHeight = 896;

  GameWindowTest() {
    Engine::AppPaths::SetResourcesDirectory(std::nullopt);
    const auto shipped = Engine::AppPaths::DataPath();
    const auto runResources = root_ / "resources";
    Engine::AppPaths::SetResourcesDirectory(runResources);
    // The shipped content; the configuration, the ad rules and the local parameters are the test's.
    for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
      const auto name = entry.path().filename().string();
      if (!entry.is_directory() || name == "Core" || name == "Configs" || name == "Android") continue;
      std::filesystem::copy(entry.path(), runResources / name, std::filesystem::copy_options::recursive);
    }
    // The shipped texts, so that the screens read as the player's do.
    std::ifstream config(shipped / "Core" / "config.json");
    const auto shippedConfig = nlohmann::json::parse(config, nullptr, false);
    if (!shippedConfig.is_discarded() && shippedConfig.contains("localization")) {
      WriteConfig("", "\"localization\": " + shippedConfig["localization"].dump());
    }
    // A rewarded video long enough to be closed before its end.
    Platform::DesktopSettings::SetForTests("mediation.rewarded.seconds", kRewardedSeconds);
    AdsConfig::ResetForNewProcess();
    Game::Screens::CompleteWindow::ResetForNewProcess();
    Game::Screens::MainWindow::ResetForNewProcess();
  }

  void TearDown() override {
    frameEnded_.Disconnect();
    inputHook_.Disconnect();
    Platform::DesktopMediationSdk::SetOverlay(nullptr);
    Platform::WebViewAdsPlugin::SetOverlay(nullptr);
    Tallwick::Zestplay::UnregisterAdvertisingSdk();
    if (window_) {
      Engine::Input::Reset();
      Engine::Renderer::SetBackend(nullptr);  // the context goes with the window
      window_.reset();
      Engine::Screen::SetSize(Engine::Screen::kDefaultWidth, Engine::Screen::kDefaultHeight);
    }
    Game::Screens::CompleteWindow::ResetForNewProcess();
    Game::Screens::MainWindow::ResetForNewProcess();
  }

  // The window, its renderer, its input and the ads' overlays, as a run of the game sets them up.
  void OpenWindow() {
    if (const char* on = std::getenv("ROPE_DUEL_GL_TESTS"); on == nullptr || std::string(on) != "1") {
      GTEST_SKIP() << "the game's window tests run through tests/gl/run_under_xvfb.sh";
    }
    window_ = Engine::Window::Open({"rope duel played", kWidth, kHeight, false});
    ASSERT_TRUE(window_) << "no window on the virtual display";
    auto backend = Engine::GlRenderBackend::Create(*window_);
    ASSERT_NE(backend, nullptr);
    Engine::Renderer::SetBackend(std::move(backend));
    Engine::Screen::SetSize(window_->Width(), window_->Height());
    Engine::Screen::SetDpi(window_->Dpi());
    Engine::Input::Reset();
    Platform::DesktopMediationSdk::SetOverlay(mediationOverlay_);
    Platform::WebViewAdsPlugin::SetOverlay(std::make_shared<Platform::WebViewAdModalOverlay>());
    auto& loop = world_.Loop();
    inputHook_ = loop.InputHook.Connect([this] {
      Engine::Input::BeginFrame();
      window_->PollEvents([this](const Engine::WindowEvent& event) { input_.Apply(event); });
    });
    // The picture is read before the frame is presented, as the game's own screenshot is.
    frameEnded_ = loop.FrameEnded.Connect([this] {
      if (captureWanted_) {
        captureWanted_ = false;
        captured_ = Engine::Renderer::CaptureFrame(capturePath_);
      }
      window_->Present();
    });
  }

  // The SDK put into the game and started with consent given, then the gameplay scene built as the
  // game builds it, after the remote configuration (`remote`, the fetched values) is ready. `rules`
  // are the ad rules.
  void StartGame(const std::string& remote, const std::string& rules) {
    WriteRemote(remote);
    WriteRules(rules);
    Tallwick::Zestplay::RegisterAdvertisingSdk();
    StartAds();
    ASSERT_TRUE(StepUntil([] { return Game::RemoteConfig::IsReady(); }));
    Game::Content::RegisterGamePrefabs();
    // Both drivers draw their shifts from the shared sequence.
    Engine::Random::InitState(kSeed);
    Game::Content::GameplayScene::Build(*Engine::SceneManager::GetActiveScene());
  }

  // Frames of kFrame, the wall clock moving with them as it does while a player plays.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      clock_.Advance(kFrameMilliseconds);
      Step(1, kFrame);
    }
  }
  bool FramesUntil(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }

  // The screen rectangle (pixels from the bottom left) an interface object covers.
  static Engine::Rect OnScreen(Engine::SceneObject& object) {
    const auto corners = Engine::EnsureRectTransform(object).GetWorldCorners();
    return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
  }

  // A press and release of the primary button at a screen position (pixels from the bottom left),
  // as mouse events in the window's queue, one frame each.
  void ClickAt(Engine::Vector2 screen) {
    PressAt(screen);
    Frames(1);
    ReleaseAt(screen);
    Frames(1);
  }
  // The primary button pressed (moved there first) or released at a screen position; the event is
  // read at the next frame.
  void PressAt(Engine::Vector2 screen) {
    using Kind = Engine::WindowEvent::Kind;
    const float x = screen.x;
    const float y = static_cast<float>(window_->Height()) - screen.y;
    ASSERT_TRUE(window_->PostMouseEvent({.kind = Kind::MouseMove, .x = x, .y = y}));
    ASSERT_TRUE(window_->PostMouseEvent({.kind = Kind::MouseDown, .button = 0, .x = x, .y = y}));
  }
  // The pointer moved there, the button kept as it is: a drag while it is pressed.
  void MoveAt(Engine::Vector2 screen) {
    const float y = static_cast<float>(window_->Height()) - screen.y;
    ASSERT_TRUE(window_->PostMouseEvent({.kind = Engine::WindowEvent::Kind::MouseMove, .x = screen.x, .y = y}));
  }
  void ReleaseAt(Engine::Vector2 screen) {
    const float y = static_cast<float>(window_->Height()) - screen.y;
    ASSERT_TRUE(window_->PostMouseEvent({.kind = Engine::WindowEvent::Kind::MouseUp, .button = 0, .x = screen.x, .y = y}));
  }
  // At the middle of what the object covers, which must be on screen.
  void Click(Engine::SceneObject& target) {
    ASSERT_TRUE(target.ActiveInHierarchy()) << target.Name();
    const Engine::Rect box = OnScreen(target);
    const Engine::Vector2 centre{box.x + box.width / 2.0f, box.y + box.height / 2.0f};
    ASSERT_TRUE(centre.x >= 0 && centre.y >= 0 && centre.x < static_cast<float>(window_->Width()) &&
                centre.y < static_cast<float>(window_->Height()))
        << target.Name() << " is off the screen at " << centre.x << ", " << centre.y;
    // The press goes to what lies on top there: another control over this one takes its clicks.
    if (auto* events = Engine::EventSystem::Current()) {
      const auto hits = events->RaycastAll(centre);
      Engine::SceneObject* top = hits.empty() ? nullptr : hits.front().gameObject.Get();
      EXPECT_TRUE(top != nullptr && IsUnder(*top, target))
          << target.Name() << " is covered by " << (top ? top->Name() : std::string("nothing that takes the pointer"));
    }
    ClickAt(centre);
  }
  // The control of that name inside the window (several windows have a control of one name).
  void Click(Utils::UI::Window& window, std::string_view name) {
    auto* object = FindUnder(window.GameObject().Transform(), name);
    ASSERT_NE(object, nullptr) << name;
    Click(*object);
  }
  static bool IsUnder(Engine::SceneObject& object, Engine::SceneObject& ancestor) {
    for (auto* at = &object.Transform(); at != nullptr; at = at->Parent()) {
      if (&at->GameObject() == &ancestor) return true;
    }
    return false;
  }
  static Engine::SceneObject* FindUnder(Engine::Transform& parent, std::string_view name) {
    for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
      auto& child = parent.GetChild(i);
      if (child.GameObject().Name() == name) return &child.GameObject();
      if (auto* found = FindUnder(child, name)) return found;
    }
    return nullptr;
  }

  // One more frame, its picture read back before it is presented. ROPE_DUEL_GL_PICTURES names a
  // folder that keeps each picture as "<suite>.<case>-<number>-<label>.png".
  Engine::Testing::Frame Capture(std::string_view label) {
    capturePath_ = root_ / ("frame-" + std::to_string(captures_) + ".png");
    captureWanted_ = true;
    captured_ = false;
    Frames(1);
    Engine::Testing::Frame frame;
    if (!captured_) return frame;
    std::ifstream file(capturePath_, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    frame.image = Engine::TextureImage::Decode(capturePath_.filename().string(), bytes);
    if (const char* folder = std::getenv("ROPE_DUEL_GL_PICTURES"); folder != nullptr && *folder != '\0') {
      const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      std::string name = std::string(info->test_suite_name()) + "." + info->name() + "-" + std::to_string(captures_) +
                         "-" + std::string(label) + ".png";
      std::replace(name.begin(), name.end(), '/', '_');
      std::filesystem::copy_file(capturePath_, std::filesystem::path(folder) / name,
                                 std::filesystem::copy_options::overwrite_existing);
    }
    ++captures_;
    return frame;
  }

  static bool Shown(const Utils::UI::Window* window) {
    return window != nullptr && window->CurrentState() == Utils::UI::Window::State::Shown;
  }

  static constexpr int kRewardedSeconds = 3;
  std::shared_ptr<Platform::MediationAdModalOverlay> mediationOverlay_ = std::make_shared<Platform::MediationAdModalOverlay>();
  std::unique_ptr<Engine::Window> window_;
  // The pacing rules read the wall clock: a test moves it by hand.
  Engine::ManualClock clock_{LocalTime(2024, 3, 7, 9, 5, 0)};

 private:
  Engine::WindowInput input_;
  Engine::Connection inputHook_;
  Engine::Connection frameEnded_;
  std::filesystem::path capturePath_;
  bool captureWanted_ = false;
  bool captured_ = false;
  int captures_ = 0;
};

}  // namespace GameTesting
