/*
 * Drives the web view ads plug-in with a WebViewAdModalOverlay installed, from the CallStatic that
 * shows an ad to the event line that reports the outcome. Each test waits for a line with
 * EventArrives, finds the ad's scene objects by name under Root(adId), and clicks them with
 * simulated mouse input. The wait is also what moves things forward: every turn flushes the
 * plug-in and steps the world one frame. Input and screen size are global, so the fixture sets
 * them at the start of a test and puts them back at the end.
 */
#include "platform/desktop/web_view_ad_modal_overlay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/scene/event_system.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/standalone_input_module.h"
#include "engine/scene/world.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/texture_image.h"
#include "engine/video/video_player.h"
#include "platform/native/native_class.h"
#include "platform/native/native_listener.h"
#include "tests/platform/plugin_test_support.h"

namespace Platform::Testing {
namespace {

using Overlay = WebViewAdModalOverlay;
constexpr double kFrame = 1.0 / 60.0;

// The file is not looked for here, so a name such as none.png still gives a path; the
// missing-creative case relies on that.
std::string Creative(const std::string& file) { return (std::filesystem::path(PROMO_SERVER_CREATIVES_DIR) / file).string(); }
// One inner pair that starts with a string makes the JSON library build an object, not an array:
// a.png becomes {"$asset_path_0$":"a.png"}. Going through dump also escapes the path.
std::string Content(const std::string& path) { return nlohmann::json{{"$asset_path_0$", path}}.dump(); }

// The plug-in with the in-game overlay, a world with an event system on a known screen, and a
// listener per format that records every event as "id event data".
class WebViewAdModalOverlayTest : public PluginTest {
 protected:
  // The members, world_ among them, already exist when this body creates the event system. The
  // overlay is installed before a test can show an ad, and the closing Frame steps the new
  // components once before the first click.
  WebViewAdModalOverlayTest() {
    Engine::Input::Reset();
    Engine::Screen::SetSize(1280, 720);
    auto& events = Engine::SceneObject::Create("Event System");
    events.AddComponent<Engine::EventSystem>();
    events.AddComponent<Engine::StandaloneInputModule>();
    WebViewAdsPlugin::SetOverlay(overlay_);
    for (const char* name : {WebViewAdsPlugin::kBannerClass, WebViewAdsPlugin::kInterstitialClass, WebViewAdsPlugin::kRewardedClass}) {
      // All three formats share one listener, so events_ holds their lines in one order of arrival
      // and the ad id tells them apart.
      NativeClass::Get(name).CallStatic("SetAdEventListener", {listener_});
    }
    // Arguments are joined with single spaces, and an empty last argument still adds its space:
    // "ad-1", "click", "" becomes "ad-1 click ". That is why some expected lines end in a space.
    // An argument that is not a string makes std::get throw.
    listener_->On("OnAdEventReceived", [this](const NativeArgs& args) {
      std::string line;
      for (const auto& arg : args) line += (line.empty() ? "" : " ") + std::get<std::string>(arg);
      events_.push_back(line);
    });
    Frame();
  }
  ~WebViewAdModalOverlayTest() override {
    Engine::Input::Reset();
    Engine::Screen::SetSize(Engine::Screen::kDefaultWidth, Engine::Screen::kDefaultHeight);
  }

  // BeginFrame comes first, so that what feed puts in belongs to the frame StepFrame then runs.
  // Without feed the frame has no new input.
  void Frame(const std::function<void()>& feed = {}) {
    Engine::Input::BeginFrame();
    if (feed) feed();
    world_.StepFrame(kFrame);
  }
  // Aims at the middle of two opposite corners: (100, 50) and (300, 150) give (200, 100). Hover,
  // press and release each get a frame of their own, so the input module sees them as separate
  // steps. The corners are read once, before the first frame, so the click may destroy the
  // element.
  void Click(Engine::SceneObject& element) {
    const auto corners = Engine::EnsureRectTransform(element).GetWorldCorners();
    const Engine::Vector2 center((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
    Frame([&] { Engine::Input::MoveMouse(center); });
    Frame([&] {
      Engine::Input::MoveMouse(center);
      Engine::Input::PressMouse(0);
    });
    Frame([&] {
      Engine::Input::MoveMouse(center);
      Engine::Input::ReleaseMouse(0);
    });
  }
  // Gives the first object of that name under the ad's root, and null both when the ad has no root
  // and when no part matches. The pointer is not owned, so look the part up again after anything
  // that may close the ad.
  Engine::SceneObject* Part(const std::string& adId, const std::string& name) const {
    auto* root = overlay_->Root(adId);
    if (root == nullptr) return nullptr;
    for (auto* transform : root->GetComponentsInChildren<Engine::Transform>(true)) {
      if (transform->GameObject().Name() == name) return &transform->GameObject();
    }
    return nullptr;
  }
  // Lines are never removed from events_, so one that came earlier matches at once. A test that
  // repeats a step therefore needs a new ad id each time.
  bool EventArrives(const std::string& line) {
    return PumpUntil([&] {
      WebViewAdsPlugin::Flush();
      Frame();
      return std::find(events_.begin(), events_.end(), line) != events_.end();
    });
  }

  // Declared first, so it is built before the other members here and destroyed after them.
  Engine::World world_;
  std::shared_ptr<Overlay> overlay_ = std::make_shared<Overlay>();
  NativeListenerPtr listener_ = NativeListener::Create(WebViewAdsPlugin::kListenerInterface);
  std::vector<std::string> events_;
};

TEST_F(WebViewAdModalOverlayTest, AnInterstitialShowsItsImageTakesATapAndClosesOnItsButton) {
  const std::string image = Creative("tinytanks-interstitial.png");
  NativeClass::Get(WebViewAdsPlugin::kInterstitialClass)
      .CallStatic("ShowInterstitial", {std::string("ad-1"), Creative("interstitial.html"), Content(image)});
  ASSERT_TRUE(EventArrives("ad-1 shown true"));
  // The parts are looked up only after the shown event, since the overlay has no root to search
  // for an ad it is not showing.
  ASSERT_NE(Part("ad-1", Overlay::kBackdropName), nullptr);
  auto* creative = Part("ad-1", Overlay::kCreativeName);
  ASSERT_NE(creative, nullptr);
  const auto* picture = creative->GetComponent<Engine::RawImage>();
  ASSERT_TRUE(picture && picture->texture);
  EXPECT_GT(picture->texture->width, 0);

  Click(*creative);
  ASSERT_TRUE(EventArrives("ad-1 click "));
  // The tap reported a click but left the ad open, so its close button can still be found.
  Click(*Part("ad-1", Overlay::kCloseButtonName));
  ASSERT_TRUE(EventArrives("ad-1 hidden "));
  // By the time the hidden line is there, both the overlay's root and the plug-in's open entry
  // must be gone.
  EXPECT_EQ(overlay_->Root("ad-1"), nullptr);
  EXPECT_TRUE(WebViewAdsPlugin::Open().empty());
  // Only the creative was opened; the host page stayed a name.
  EXPECT_EQ(WebViewAdsPlugin::HostPages(), std::vector<std::string>{Creative("interstitial.html")});
}

// A full-screen picture keeps its own shape inside the screen, and its close button stays on the
// screen, in a landscape window, the game's portrait window and a small one.
TEST_F(WebViewAdModalOverlayTest, AFullScreenCreativeKeepsItsShapeAndItsCloseButtonOnTheScreenInAnyWindow) {
  struct Case {
    int width;
    int height;
  };
  // The picture is 540 x 960.
  constexpr float kAspect = 540.0f / 960.0f;
  // Numbers the rounds, giving ids fit-0, fit-1 and fit-2, so a round cannot be satisfied by the
  // event of the one before.
  int shown = 0;
  // The last two windows have the picture's own shape, as 1080/1920 and 504/896 are both 0.5625.
  // Only the first forces empty space at the sides.
  for (const Case c : {Case{1280, 720}, Case{1080, 1920}, Case{504, 896}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Engine::Screen::SetSize(c.width, c.height);
    const std::string id = "fit-" + std::to_string(shown++);
    NativeClass::Get(WebViewAdsPlugin::kInterstitialClass)
        .CallStatic("ShowInterstitial", {id, Creative("interstitial.html"), Content(Creative("tinytanks-interstitial.png"))});
    ASSERT_TRUE(EventArrives(id + " shown true"));
    Frame();
    // Corner 0 is taken as the lowest x and y and corner 2 as the highest. Half a pixel of slack
    // allows for rounding at the edges.
    const auto inside = [&](Engine::SceneObject& part) {
      const auto corners = Engine::EnsureRectTransform(part).GetWorldCorners();
      return corners[0].x >= -0.5f && corners[0].y >= -0.5f && corners[2].x <= c.width + 0.5f && corners[2].y <= c.height + 0.5f;
    };
    auto* creative = Part(id, Overlay::kCreativeName);
    auto* close = Part(id, Overlay::kCloseButtonName);
    ASSERT_NE(creative, nullptr);
    ASSERT_NE(close, nullptr);
    const auto corners = Engine::EnsureRectTransform(*creative).GetWorldCorners();
    const float width = corners[2].x - corners[0].x;
    const float height = corners[2].y - corners[0].y;
    // Stops the test before the division below when the creative has no height.
    ASSERT_GT(height, 0.0f);
    EXPECT_NEAR(width / height, kAspect, 0.01f) << "not stretched";
    EXPECT_TRUE(inside(*creative));
    // Only one side has to fill the screen, hence the larger ratio. At 1280 x 720 a full-height
    // picture is 405 wide, which is 1.0 of the height but only about 0.32 of the width.
    EXPECT_GT(std::max(width / c.width, height / c.height), 0.9f) << "as large as the screen allows";
    EXPECT_TRUE(inside(*close)) << "the close button can be reached";
    Click(*close);
    ASSERT_TRUE(EventArrives(id + " hidden "));
  }
}

TEST_F(WebViewAdModalOverlayTest, ARewardedVideoClosedBeforeItPlayedThroughEarnsNothing) {
  NativeClass::Get(WebViewAdsPlugin::kRewardedClass)
      .CallStatic("ShowRewarded", {std::string("ad-2"), Creative("rewarded.html"), Content(Creative("tinytanks-rewarded.mp4"))});
  ASSERT_TRUE(EventArrives("ad-2 shown true"));
  auto* creative = Part("ad-2", Overlay::kCreativeName);
  ASSERT_NE(creative, nullptr);
  auto* player = creative->GetComponent<Engine::VideoPlayer>();
  ASSERT_NE(player, nullptr);
  // The image must draw the very texture the player renders into, or the video would play unseen.
  EXPECT_EQ(creative->GetComponent<Engine::RawImage>()->renderTexture, player->targetTexture);
  Click(*Part("ad-2", Overlay::kCloseButtonName));
  // The last word tells whether the reward was earned. The close click takes three frames, about
  // 0.05 seconds, so the video has not played through.
  ASSERT_TRUE(EventArrives("ad-2 OnAdHidden false"));
}

TEST_F(WebViewAdModalOverlayTest, ABannerSitsWithoutABackdropAndAMissingCreativeIsNotShown) {
  NativeClass::Get(WebViewAdsPlugin::kBannerClass)
      .CallStatic("ShowBanner", {std::string("ad-3"), Creative("banner.html"), Content(Creative("skyhopper-banner.png"))});
  ASSERT_TRUE(EventArrives("ad-3 shown true"));
  EXPECT_EQ(Part("ad-3", Overlay::kBackdropName), nullptr);
  ASSERT_NE(Part("ad-3", Overlay::kCreativeName), nullptr);

  NativeClass::Get(WebViewAdsPlugin::kInterstitialClass)
      .CallStatic("ShowInterstitial", {std::string("ad-4"), Creative("interstitial.html"), Content(Creative("none.png"))});
  // A refused ad still reports, with false, so the caller is not left waiting.
  ASSERT_TRUE(EventArrives("ad-4 shown false"));
  EXPECT_EQ(overlay_->Root("ad-4"), nullptr);
  // A page is not a creative: the stand-in never draws or runs one.
  NativeClass::Get(WebViewAdsPlugin::kInterstitialClass)
      .CallStatic("ShowInterstitial", {std::string("ad-5"), Creative("interstitial.html"), Content(Creative("interstitial.html"))});
  ASSERT_TRUE(EventArrives("ad-5 shown false"));

  // The call names no ad; the event that follows carries the id of the banner that was up.
  NativeClass::Get(WebViewAdsPlugin::kBannerClass).CallStatic("UnloadBanner", {});
  ASSERT_TRUE(EventArrives("ad-3 unloaded "));
  Frame();
  EXPECT_EQ(overlay_->Root("ad-3"), nullptr);
}

}  // namespace
}  // namespace Platform::Testing
