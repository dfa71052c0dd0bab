#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/app_paths.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/raw_image.h"
#include "engine/video/video_player.h"
#include "framework/crosspromo/square/embedded_square.h"
#include "game/crosspromo/cross_promo_controller.h"
#include "framework/firebase/i_firebase_remote_config_service.h"
#include "game/foundation/remote/remote_config.h"
#include "game/foundation/windows/window.h"
#include "tests/framework/crosspromo/crosspromo_fixture.h"

namespace Velmora::CrossPromo::Testing {
namespace {

using Engine::SceneObject;

// The menus' square as the scene builds it: a canvas, the frame with its fade group, the raw image
// that shows the video, and the controller on the frame.
class CrossPromoControllerTest : public CrossPromoTest {
 protected:
  CrossPromoControllerTest() { Game::RemoteConfig::Reset(); }
  ~CrossPromoControllerTest() override {
    if (square_ != nullptr) Engine::Destroy(square_->GameObject());
    Step(1);
    CrossPromoController::IsEnabled = true;
    Game::RemoteConfig::Reset();
  }

  // `switchValue`: the remote switch's text, none for a configuration without it.
  void StartGame(std::optional<std::string> switchValue = std::nullopt) {
    const std::string remoteValues = switchValue ? R"({"vosk_active": ")" + *switchValue + "\"}" : "{}";
    std::filesystem::create_directories(Engine::AppPaths::PersistentDataPath());
    std::ofstream(Engine::AppPaths::PersistentDataPath() / "remote-config.json") << remoteValues;
    GrantAll();
    StartWithPeer();
    // Ready comes before the first fetch; a case about a remote value waits for the value.
    ASSERT_TRUE(StepUntil([&] { return Game::RemoteConfig::IsReady(); }));
    if (!switchValue) return;
    Game::RemoteConfig::Service()->FetchRemoteConfig();
    ASSERT_TRUE(StepUntil([&] { return Game::RemoteConfig::GetRemoteValue(CrossPromoController::kRemoteSwitchKey) == switchValue; }));
  }
  // With `onWindow` the frame sits on a window (as on the main menu), hidden until the test shows it.
  CrossPromoController& MakeSquare(bool onWindow = false) {
    auto& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<Engine::Canvas>();
    SceneObject* parent = &canvas;
    if (onWindow) {
      auto& menu = SceneObject::Create("Menu");
      menu.SetActive(false);
      menu.Transform().SetParent(&canvas.Transform());
      menu.AddComponent<Engine::CanvasGroup>();
      window_ = &menu.AddComponent<Utils::UI::Window>();
      window_->autoInitialize = true;
      menu.SetActive(true);
      parent = &menu;
    }
    auto& frame = SceneObject::Create("Cross Promo");
    frame.Transform().SetParent(&parent->Transform());
    // The scene ships the frame transparent; only the controller fades it in.
    frame.AddComponent<Engine::CanvasGroup>().alpha = 0.0f;
    auto& video = SceneObject::Create("Video");
    video.Transform().SetParent(&frame.Transform());
    image_ = &video.AddComponent<Engine::RawImage>();
    square_ = &frame.AddComponent<CrossPromoController>();
    return *square_;
  }
  Engine::CanvasGroup& Frame() const { return *square_->GameObject().GetComponent<Engine::CanvasGroup>(); }
  bool Displaying() const { return square_->CurrentAd() != nullptr && Frame().alpha == 1.0f; }

  CrossPromoController* square_ = nullptr;
  Engine::RawImage* image_ = nullptr;
  Utils::UI::Window* window_ = nullptr;
};

TEST_F(CrossPromoControllerTest, WaitsForAnAdThenFadesInAndPlaysItIntoItsTexture) {
  StartGame();
  auto& square = MakeSquare();
  ASSERT_TRUE(square.IsReady());
  EXPECT_EQ(Game::IPromoSquare::Instance(), &square) << "the loading window reaches it through the seam";
  ASSERT_TRUE(square.Texture());
  EXPECT_EQ(square.Texture()->Width(), CrossPromoController::kTextureSize);
  EXPECT_EQ(image_->renderTexture, square.Texture());
  EXPECT_EQ(Frame().alpha, 0.0f);
  EXPECT_FALSE(Frame().interactable);
  EXPECT_FALSE(Frame().blocksRaycasts);

  square.Show();
  if (!Service()->IsAdAvailable(AdUnit::EmbeddedSquare)) {
    EXPECT_TRUE(square.IsWaiting());
  }
  ASSERT_TRUE(StepUntil([&] { return Displaying(); }));
  EXPECT_FALSE(square.IsWaiting());
  EXPECT_TRUE(Frame().interactable);
  EXPECT_TRUE(Frame().blocksRaycasts);
  auto* player = square.GameObject().GetComponent<Engine::VideoPlayer>();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->targetTexture, square.Texture());
  EXPECT_EQ(player->audioOutputMode, Engine::VideoAudioOutputMode::None);
}

TEST_F(CrossPromoControllerTest, ATapOpensTheStoreAndMovesToTheNextVideo) {
  StartGame();
  auto& square = MakeSquare();
  square.Show();
  // Two squares prefetched: the next one is there when the first is tapped.
  ASSERT_TRUE(StepUntil([&] {
    return Displaying() && Controller(AdUnit::EmbeddedSquare).FindQueue("default") != nullptr &&
           Controller(AdUnit::EmbeddedSquare).FindQueue("default")->IsNextAdAvailable(false, true);
  }));
  const auto ad = square.CurrentAd();
  const std::string first = ad->CurrentlyDisplayedAdInfo().promotedAppId;
  const std::size_t starts = CountLogged("Show embedded square");
  Engine::PointerEventData tap;
  square.OnPointerClick(tap);
  // The next creative starts at the tap, in the same square.
  EXPECT_EQ(CountLogged("Show embedded square"), starts + 1);
  EXPECT_EQ(square.CurrentAd(), ad);
  ASSERT_TRUE(StepUntil([&] { return !opened.empty(); }));
  EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=" + first});
}

TEST_F(CrossPromoControllerTest, TheEndOfAVideoPlaysTheNextOne) {
  StartGame();
  auto& square = MakeSquare();
  square.Show();
  ASSERT_TRUE(StepUntil([&] { return Displaying(); }));
  const auto ad = square.CurrentAd();
  const std::string first = ad->CurrentlyDisplayedAdInfo().promotedAppId;
  auto* player = square.GameObject().GetComponent<Engine::VideoPlayer>();
  ASSERT_NE(player, nullptr);
  EXPECT_FALSE(player->isLooping) << "the square moves on instead of looping";
  ASSERT_TRUE(StepUntil([&] { return ad->CurrentlyDisplayedAdInfo().promotedAppId != first || square.CurrentAd() != ad; },
                        std::chrono::seconds(20)));
  EXPECT_EQ(square.CurrentAd(), ad) << "the same square plays the next app";
  EXPECT_EQ(square.GameObject().GetComponent<Engine::VideoPlayer>(), player);
}

TEST_F(CrossPromoControllerTest, HideTakesTheAdDownAndFadesOutUntilTheNextShow) {
  StartGame();
  auto& square = MakeSquare();
  square.Show();
  ASSERT_TRUE(StepUntil([&] { return Displaying(); }));
  const auto ad = square.CurrentAd();
  square.Hide();
  EXPECT_FALSE(square.ShouldBeVisible());
  EXPECT_EQ(square.CurrentAd(), nullptr);
  EXPECT_TRUE(ad->IsDestroyed());
  EXPECT_FALSE(Frame().interactable);
  Step(20);
  EXPECT_EQ(Frame().alpha, 0.0f);
  EXPECT_EQ(square.GameObject().GetComponent<Engine::VideoPlayer>(), nullptr);

  square.Show();
  ASSERT_TRUE(StepUntil([&] { return Displaying(); }));
  EXPECT_NE(square.CurrentAd(), ad) << "a hidden ad is never reused";
}

TEST_F(CrossPromoControllerTest, AHideWhileWaitingStopsTheWait) {
  StartGame();
  auto& square = MakeSquare();
  // No ad can be ready yet: the queue answer has not been handled before the first frame.
  square.Show();
  if (!square.IsWaiting()) GTEST_SKIP() << "an ad was ready at once";
  square.Hide();
  EXPECT_FALSE(square.IsWaiting());
  ASSERT_TRUE(StepUntil([&] { return Service()->IsAdAvailable(AdUnit::EmbeddedSquare); }));
  Step(150);  // three polls
  EXPECT_EQ(square.CurrentAd(), nullptr);
  EXPECT_EQ(Frame().alpha, 0.0f);
}

TEST_F(CrossPromoControllerTest, TheRemoteSwitchOrTheProcessFlagDecideWhetherTheSquareShows) {
  struct Case {
    std::optional<std::string> switchValue;
    bool enabled;
    bool expectReady;
  };
  for (const Case& c : {Case{"FALSE", true, false}, Case{"maybe", true, true}, Case{std::nullopt, false, true}}) {
    SCOPED_TRACE(c.switchValue.value_or("none"));
    Core::ShutDown(true);
    ConfigTools::ResetConfigCache();
    Core::Reset(registry_);
    Game::RemoteConfig::Reset();
    CrossPromoController::IsEnabled = c.enabled;
    Platform::ResetDesktopPlugins();
    Platform::RegisterDesktopPlugins();
    StartGame(c.switchValue);
    auto& square = MakeSquare();
    EXPECT_EQ(square.IsReady(), c.expectReady);
    ASSERT_TRUE(StepUntil([&] { return Service()->IsAdAvailable(AdUnit::EmbeddedSquare); }));
    square.Show();
    if (c.enabled && c.expectReady) {
      // An unreadable switch keeps its default.
      EXPECT_TRUE(StepUntil([&] { return Displaying(); }));
    } else {
      Step(120);
      EXPECT_EQ(square.CurrentAd(), nullptr);
      EXPECT_EQ(Frame().alpha, 0.0f);
    }
    Engine::Destroy(square.GameObject());
    square_ = nullptr;
    Step(1);
  }
}

// On a window the square plays only while the window is shown: behind a covering screen or a fight
// no video runs and no impression counts, and the screens' wish is kept for when the window returns.
TEST_F(CrossPromoControllerTest, OnAWindowItPlaysOnlyWhileTheWindowIsShownAndKeepsTheScreensWish) {
  StartGame();
  auto& square = MakeSquare(true);
  ASSERT_TRUE(square.IsReady());
  ASSERT_EQ(window_->CurrentState(), Utils::UI::Window::State::Hidden);
  ASSERT_TRUE(AdReady(AdUnit::EmbeddedSquare));
  const std::size_t starts = CountLogged("Show embedded square");

  square.Show();
  Step(120);
  EXPECT_TRUE(square.ShouldBeVisible());
  EXPECT_EQ(square.CurrentAd(), nullptr) << "nothing plays behind a hidden window";
  EXPECT_FALSE(square.IsWaiting());
  EXPECT_EQ(CountLogged("Show embedded square"), starts) << "and no impression counts";

  window_->Show(false);
  ASSERT_TRUE(StepUntil([&] { return Displaying(); }));
  const auto first = square.CurrentAd();

  window_->Hide(false);
  EXPECT_EQ(square.CurrentAd(), nullptr);
  EXPECT_TRUE(first->IsDestroyed());
  EXPECT_TRUE(square.ShouldBeVisible()) << "a covered window is not a screen's Hide";
  EXPECT_FALSE(Frame().interactable);
  Step(20);
  EXPECT_EQ(Frame().alpha, 0.0f);

  window_->Show(false);
  ASSERT_TRUE(StepUntil([&] { return Displaying(); }));
  EXPECT_NE(square.CurrentAd(), first) << "a new ad object, as after any hide";

  // A screen's Hide while the window is up is kept across the window's next hide and show.
  square.Hide();
  window_->Hide(false);
  window_->Show(false);
  Step(120);
  EXPECT_EQ(square.CurrentAd(), nullptr);
  EXPECT_FALSE(square.IsWaiting());
}

}  // namespace
}  // namespace Velmora::CrossPromo::Testing
