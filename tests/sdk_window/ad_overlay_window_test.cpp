/*
 * Shows ads through SDK calls in a real window and judges the outcome from captured pixels, event
 * counters, recorded mediation calls and the analytics file. SetUp fills the window with one game
 * colour, so a pixel count tells whether the game or an ad is visible. A case captures a frame,
 * takes the centre of a control's coloured pixels, clicks there and steps frames before it checks
 * the counters. Pixel coordinates start at the bottom left with y growing upwards, so the banner
 * lies near y = 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/app_paths.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/render/gl_render_backend.h"
#include "engine/render/renderer.h"
#include "engine/scene/event_system.h"
#include "engine/scene/standalone_input_module.h"
#include "engine/ui/image.h"
#include "engine/window/window.h"
#include "platform/desktop/analytics_plugin.h"
#include "platform/desktop/mediation_ad_modal_overlay.h"
#include "tests/sdk_window/sdk_window_fixture.h"

namespace SdkTesting {
namespace {

using Engine::Color;
using Engine::Testing::Frame;
using Overlay = Platform::MediationAdModalOverlay;

constexpr Color kGame{0.1f, 0.6f, 0.2f, 1.0f};
// The ads are buttons: one under the mouse is drawn with the hover tint.
constexpr float kButtonTolerance = 0.08f;

// The SDK over the desktop stand-ins in a real window: its own operations bring the ads up, the
// mouse closes them where they are drawn, and the analytics file of the run shows what happened.
class AdOverlayWindowTest : public SdkWindowTest {
 protected:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 360;

  AdOverlayWindowTest() : SdkWindowTest(kWidth, kHeight, "Ads") {}

  void SetUp() override {
    OpenWindow();
    // A skip or a failed assertion inside OpenWindow returns from OpenWindow alone, so without
    // this check SetUp would carry on without a usable window.
    if (IsSkipped() || HasFatalFailure()) return;
    overlay_ = std::make_shared<Overlay>();
    Platform::DesktopMediationSdk::SetOverlay(overlay_);
    // A long video: the early close must come before its end.
    Platform::DesktopSettings::SetForTests("mediation.rewarded.seconds", 3);

    // The image is stretched over the whole canvas, so an uncovered frame is kGame throughout and
    // the thresholds below can be fractions of kWidth * kHeight.
    auto& game = Engine::SceneObject::Create("Game").AddComponent<Engine::Canvas>();
    auto& screen = Engine::SceneObject::Create("Screen");
    screen.Transform().SetParent(&game.Transform(), false);
    Engine::EnsureRectTransform(screen).Stretch();
    screen.AddComponent<Engine::Image>().color = kGame;

    // The remote switches that let the game's rules show the banner from the first session on.
    WriteRemote(R"({"SHOW_BANNER": "TRUE", "banners_first_session": "TRUE"})");
    StartAds();
    // Both waits belong here because the interstitial and banner cases call ShowInterstitial
    // without first waiting for an ad to be ready.
    ASSERT_TRUE(StepUntil([this] { return RemoteService()->IsRemoteConfigLoaded(); }));
    ASSERT_TRUE(StepUntil([] { return Platform::DesktopMediationSdk::Instance().IsInterstitialReady(); }));
  }

  void TearDown() override {
    // A skipped test never opened a window and never installed an overlay. If SetUp stopped later
    // than that, the cleanup still runs, and resetting an empty overlay_ does nothing.
    if (!window_) return;
    // The SDK's overlay is static state that would outlive this test, so it is detached before the
    // window closes.
    Platform::DesktopMediationSdk::SetOverlay(nullptr);
    overlay_.reset();
    CloseWindow();
  }

  // Hides the base version to fix the tolerance at the one the ad buttons need. The result is
  // empty when fewer than atLeast pixels match, so callers assert on it before using the point.
  static std::optional<Engine::Vector2> CentreOf(const Frame& frame, Color color, int atLeast) {
    return SdkWindowTest::CentreOf(frame, color, atLeast, kButtonTolerance);
  }

  // The names of the analytics events written to the run's file, in order.
  static std::vector<std::string> EventsInFile() {
    // Events still waiting to be written would be missed without the flush.
    Platform::AnalyticsPlugin::Flush();
    std::vector<std::string> names;
    std::ifstream file(Engine::AppPaths::PersistentDataPath() / Platform::AnalyticsPlugin::kFileName);
    for (std::string line; std::getline(file, line);) {
      // Each line is parsed on its own with exceptions off, so a malformed line comes back
      // discarded and is skipped. The event's name is the first argument: a logEvent record whose
      // arguments start with "ad" adds "ad" to the list.
      const auto record = nlohmann::json::parse(line, nullptr, false);
      if (record.is_discarded() || record.value("call", "") != "logEvent") continue;
      const auto& arguments = record["arguments"];
      if (arguments.is_array() && !arguments.empty() && arguments[0].is_string()) names.push_back(arguments[0]);
    }
    return names;
  }
  static int Count(const std::vector<std::string>& names, const std::string& name) {
    // Compares whole names, so counting "ad" does not pick up "ad_video".
    return static_cast<int>(std::count(names.begin(), names.end(), name));
  }

  std::shared_ptr<Overlay> overlay_;
};

TEST_F(AdOverlayWindowTest, AnInterstitialCoversTheGameUntilItsCloseButtonIsClicked) {
  // The counter is created before the ad is shown so that it is listening for the whole life of
  // the ad.
  EventCounter closed(QKSDK::InterstitialCloseEvent);
  QKSDK::ShowInterstitial("Menu");
  const Frame shown = Capture();
  ASSERT_TRUE(shown.image);
  EXPECT_EQ(shown.CountNear(shown.Whole(), kGame, 0.05f), 0) << "the backdrop covers the whole game";
  // The panel must fill at least a tenth of the window, 23040 of 230400 pixels, so a few stray
  // pixels of the same colour cannot pass for it.
  const auto panel = CentreOf(shown, Overlay::kInterstitialColor, kWidth * kHeight / 10);
  ASSERT_TRUE(panel) << "the interstitial's panel is on screen";
  // The centre is an average over matching pixels only. Whatever is drawn over the panel drops out
  // and shifts it a little, hence the 20 pixel margin.
  EXPECT_NEAR(panel->x, kWidth / 2.0f, 20.0f);
  EXPECT_NEAR(panel->y, kHeight / 2.0f, 20.0f);
  const auto close = CentreOf(shown, Overlay::kCloseColor, 200);
  ASSERT_TRUE(close) << "its close button";
  EXPECT_GT(close->x, panel->x);
  EXPECT_GT(close->y, panel->y) << "in the panel's upper right corner";

  // The panel is clicked first, while the ad is still open, so the two clicks can be told apart:
  // this one has to add a mediation click and leave the close counter at 0.
  Click(*panel);
  EXPECT_EQ(closed(), 0) << "the ad itself is a click, not a close";
  EXPECT_EQ(MediationCalls("click").size(), 1u);
  Click(*close);
  Step(2);
  EXPECT_EQ(closed(), 1);
  const Frame after = Capture();
  EXPECT_GT(after.CountNear(after.Whole(), kGame, 0.05f), kWidth * kHeight * 9 / 10) << "the game is back";
  EXPECT_EQ(Count(EventsInFile(), "ad"), 1) << "the shown interstitial is in the analytics file";
}

TEST_F(AdOverlayWindowTest, ARewardedVideoClosedEarlyGivesNothingAndOneWatchedToItsEndGivesTheReward) {
  // Both counters run across the two videos, so the expected totals go from 0 successes and 1
  // cancel to 1 and 1.
  EventCounter success(QKSDK::VideoSuccessEvent), cancel(QKSDK::VideoCancelEvent);

  QKSDK::ShowRewarded("Multiply");
  const Frame early = Capture();
  ASSERT_TRUE(early.image);
  const auto panel = CentreOf(early, Overlay::kRewardedColor, kWidth * kHeight / 10);
  ASSERT_TRUE(panel) << "the rewarded video's panel";
  EXPECT_GT(early.Count(early.Whole(), [](Color c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; }), 200)
      << "its title and countdown in white";
  const auto close = CentreOf(early, Overlay::kCloseColor, 200);
  ASSERT_TRUE(close);
  Click(*close);
  // Time is stepped on before the counters are read, so that an event arriving some frames after
  // the click is still counted.
  StepSeconds(2);
  EXPECT_EQ(success(), 0);
  EXPECT_EQ(cancel(), 1) << "closed before the countdown ended";

  // The second video can only be shown once the SDK reports one available again.
  ASSERT_TRUE(StepUntil([] { return Platform::DesktopMediationSdk::Instance().IsRewardedVideoAvailable(); }));
  QKSDK::ShowRewarded("Multiply");
  Step();
  // Half a second more than the 3 seconds set in SetUp, so the countdown has ended before the
  // close button is clicked.
  StepSeconds(3.5);
  const Frame watched = Capture();
  const auto closeNow = CentreOf(watched, Overlay::kCloseColor, 200);
  ASSERT_TRUE(closeNow);
  Click(*closeNow);
  StepSeconds(2);
  EXPECT_EQ(success(), 1);
  EXPECT_EQ(cancel(), 1);
  const auto events = EventsInFile();
  // Two shown videos have to leave two "ad_video" and two "ad" events, the one closed early
  // included.
  EXPECT_EQ(Count(events, "ad_video"), 2) << "both videos shown";
  EXPECT_EQ(Count(events, "ad"), 2);
}

TEST_F(AdOverlayWindowTest, TheBannerIsAStripAtTheBottomUnderAFullScreenAd) {
  AdsConfig::Instance().ShowBanner();
  ASSERT_TRUE(StepUntil([] { return Platform::DesktopMediationSdk::Instance().BannerOnScreen(); }));
  const Frame frame = Capture();
  ASSERT_TRUE(frame.image);
  // The lowest 20 rows hold 640 * 20 = 12800 pixels and more than 10240 must be banner coloured,
  // which leaves room for anything drawn on the strip.
  const int strip = frame.CountNear({0, 0, static_cast<float>(kWidth), 20}, Overlay::kBannerColor, kButtonTolerance);
  EXPECT_GT(strip, kWidth * 20 * 8 / 10) << "across the bottom edge";
  EXPECT_EQ(frame.CountNear({0, kHeight / 2.0f, static_cast<float>(kWidth), kHeight / 2.0f}, Overlay::kBannerColor, kButtonTolerance), 0)
      << "and nowhere in the upper half";
  // Samples rows 60 to 160, clear of the banner: over 57600 of 64000 pixels must still be the
  // game.
  EXPECT_GT(frame.CountNear({0, 60, static_cast<float>(kWidth), 100}, kGame, 0.03f), kWidth * 100 * 9 / 10)
      << "the game above it";

  Click({kWidth / 2.0f, 10.0f});
  EXPECT_EQ(MediationCalls("click").size(), 1u) << "the banner takes its click";

  QKSDK::ShowInterstitial("Menu");
  Step();
  const Frame covered = Capture();
  EXPECT_FALSE(Platform::DesktopMediationSdk::Instance().BannerOnScreen());
  // Compares a pixel where the banner was, at (220, 10), with one near the top left corner, at (5,
  // 355). Equal colours mean that only the backdrop is left there, without the test having to know
  // the blended colour.
  EXPECT_TRUE(Frame::Near(covered.At(kWidth / 2 - 100, 10), covered.At(5, kHeight - 5), 0.01f))
      << "hidden while the full-screen ad is up: the backdrop alone at the bottom";
  const auto close = CentreOf(covered, Overlay::kCloseColor, 200);
  ASSERT_TRUE(close);
  Click(*close);
  Step(2);
  const Frame back = Capture();
  EXPECT_GT(back.CountNear({0, 0, static_cast<float>(kWidth), 20}, Overlay::kBannerColor, kButtonTolerance), kWidth * 20 * 8 / 10)
      << "and back once it is closed";
}

}  // namespace
}  // namespace SdkTesting
