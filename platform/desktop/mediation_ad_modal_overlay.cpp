/*
 * Builds test ads as trees of UI objects in the current world and reports presses on them through
 * the caller's callbacks. ShowInterstitial and ShowRewarded both go through ShowFullscreen, which
 * makes one Shown; the panel button, the close button and the Countdown share it, so the reward
 * decision reads the same remaining time that the label shows. Pressing close only reports: the
 * objects stay until CloseFullscreen takes them down, which a new ad and the destructor also call.
 * The banner has its own root and keeps no such state.
 */
#include "platform/desktop/mediation_ad_modal_overlay.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/console.h"
#include "engine/input/screen.h"
#include "engine/scene/scene_functions.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/overlay_parts.h"
#include "platform/desktop/overlay_texts.h"

namespace Platform {
namespace {

using Engine::OverlayParts::MakeChild;

constexpr const char* kNoWorld = "Mediation ad overlay: there is no world to draw the ad in";
// The test ads' words by key, each with its English form.
constexpr const char* kInterstitialTitleKey = "test_ad_interstitial";
constexpr const char* kInterstitialTitle = "Test interstitial";
constexpr const char* kRewardedTitleKey = "test_ad_rewarded";
constexpr const char* kRewardedTitle = "Test rewarded video";
constexpr const char* kBannerTextKey = "test_ad_banner";
constexpr const char* kBannerText = "Test banner";
constexpr const char* kRewardReadyKey = "test_ad_reward_earned";
constexpr const char* kRewardReady = "Reward earned: close the video";
constexpr const char* kRewardInKey = "test_ad_reward_in";
constexpr const char* kRewardIn = "Reward in {0} s";

constexpr Engine::Vector2 kReferenceResolution{1280.0f, 720.0f};
constexpr Engine::Vector2 kPanelSize{900.0f, 520.0f};
// A full-screen ad on a portrait screen is laid out upright: the landscape panel would reach past
// the screen's sides there and take its close button off the screen with it.
constexpr Engine::Vector2 kPortraitReferenceResolution{720.0f, 1280.0f};
constexpr Engine::Vector2 kPortraitPanelSize{640.0f, 820.0f};
constexpr Engine::Vector2 kCloseSize{64.0f, 64.0f};
constexpr Engine::Color kBackdropColor{0.02f, 0.02f, 0.03f, 0.92f};

// Shared by the buttons, whose handlers may run after the overlay took the ad down in the same
// frame: one close per ad.
struct Shown {
  MediationAdOverlay::FullscreenCallbacks callbacks;
  bool rewarded = false;
  // Seconds of video left; stays 0 for an interstitial, and may end slightly below 0 after the
  // last frame's step.
  double remaining = 0.0;
  bool closed = false;

  void Close() {
    if (closed) return;
    // Set before the callback, so a second press, or a call back into Close from inside it, does
    // nothing.
    closed = true;
    // An interstitial counts as completed whenever it is closed; a rewarded video closed with 0.4
    // s left does not.
    const bool completed = !rewarded || remaining <= 0.0;
    if (callbacks.close) callbacks.close(completed);
  }
};

// Counts the video down on the unscaled clock, so a paused or slowed game does not stretch it.
class Countdown : public Engine::Behaviour {
 public:
  Countdown(std::shared_ptr<Shown> shown, Engine::Text* label) : shown_(std::move(shown)), label_(label) {}

  void Update() override {
    if (shown_->remaining <= 0.0) return;
    shown_->remaining -= Engine::Time::UnscaledDeltaTime();
    Show();
  }
  // Called once while the ad is built, so the label has text at once; after that Update calls it
  // each frame until the count ends.
  void Show() {
    if (shown_->remaining <= 0.0) {
      label_->SetText(OverlayTexts::Get(kRewardReadyKey, kRewardReady));
      return;
    }
    // Rounded up, so 4.2 shows 5 and 0.3 still shows 1; 0 is never shown.
    label_->SetText(OverlayTexts::Format(kRewardInKey, kRewardIn, std::to_string(static_cast<int>(std::ceil(shown_->remaining)))));
  }

 private:
  std::shared_ptr<Shown> shown_;
  // Not owned: the label sits under the same panel as this component.
  Engine::Text* label_;
};

Engine::Text& AddText(Engine::SceneObject& object, const std::string& text, float size) {
  return Engine::OverlayParts::AddText(object, text, size, Engine::Color::White());
}

// The banner takes the default landscape reference on every screen; a full-screen ad passes the
// one for its orientation.
Engine::SceneObject& MakeRoot(const char* name, int sortingOrder, Engine::Vector2 reference = kReferenceResolution) {
  auto& root = Engine::OverlayParts::MakeRoot(name, sortingOrder, reference);
  Engine::SceneManager::DontDestroyOnLoad(root);
  return root;
}

}  // namespace

MediationAdModalOverlay::~MediationAdModalOverlay() {
  CloseFullscreen();
  HideBanner();
}

void MediationAdModalOverlay::ShowInterstitial(FullscreenCallbacks callbacks) {
  ShowFullscreen(false, 0.0f, std::move(callbacks));
}

void MediationAdModalOverlay::ShowRewarded(float seconds, FullscreenCallbacks callbacks) {
  ShowFullscreen(true, seconds, std::move(callbacks));
}

void MediationAdModalOverlay::ShowFullscreen(bool rewarded, float seconds, FullscreenCallbacks callbacks) {
  // The SDK shows one full-screen ad at a time; a new one replaces what is left of the last.
  CloseFullscreen();
  // Without a world nothing is built and the callbacks are dropped uncalled.
  if (Engine::World::TryCurrent() == nullptr) {
    Engine::Console::Error(kNoWorld);
    return;
  }
  auto shown = std::make_shared<Shown>(Shown{std::move(callbacks), rewarded, seconds});
  // Read once while the ad is built, and a square window counts as landscape.
  const bool portrait = Engine::Screen::Height() > Engine::Screen::Width();
  const Engine::Vector2 panelSize = portrait ? kPortraitPanelSize : kPanelSize;
  auto& root = MakeRoot(kFullscreenRootName, kFullscreenSortingOrder, portrait ? kPortraitReferenceResolution : kReferenceResolution);

  auto& backdrop = MakeChild(root, kBackdropName, {0.0f, 0.0f}, {0.0f, 0.0f});
  Engine::EnsureRectTransform(backdrop).Stretch();
  auto& dim = backdrop.AddComponent<Engine::Image>();
  dim.color = kBackdropColor;
  dim.raycastTarget = true;

  auto& panel = MakeChild(root, kPanelName, {0.0f, 0.0f}, panelSize);
  panel.AddComponent<Engine::Image>().color = rewarded ? kRewardedColor : kInterstitialColor;
  panel.AddComponent<Engine::Button>().onClick += [shown] {
    // A press on the panel after the close was reported is ignored. Unlike closing, clicking may
    // be reported several times.
    if (!shown->closed && shown->callbacks.click) shown->callbacks.click();
  };
  const float lineWidth = panelSize.x - 100.0f;
  AddText(MakeChild(panel, "Title", {0.0f, 120.0f}, {lineWidth, 80.0f}),
          rewarded ? OverlayTexts::Get(kRewardedTitleKey, kRewardedTitle) : OverlayTexts::Get(kInterstitialTitleKey, kInterstitialTitle),
          44.0f);
  if (rewarded) {
    auto& label = AddText(MakeChild(panel, kCountdownName, {0.0f, -60.0f}, {lineWidth, 60.0f}), "", 30.0f);
    panel.AddComponent<Countdown>(shown, &label).Show();
  }

  // Keeps the button 12 units inside the panel's top right corner: on the 900 by 520 panel its
  // centre is at 450 - 32 - 12 = 406 and 260 - 32 - 12 = 216.
  const Engine::Vector2 corner{panelSize.x / 2.0f - kCloseSize.x / 2.0f - 12.0f,
                               panelSize.y / 2.0f - kCloseSize.y / 2.0f - 12.0f};
  auto& close = MakeChild(panel, kCloseButtonName, corner, kCloseSize);
  close.AddComponent<Engine::Image>().color = kCloseColor;
  close.AddComponent<Engine::Button>().onClick += [shown] { shown->Close(); };
  AddText(MakeChild(close, "Label", {0.0f, 0.0f}, kCloseSize), "X", 34.0f);

  fullscreen_ = &root;
}

// Does nothing when no ad is up, which lets ShowFullscreen and the destructor call it
// unconditionally.
void MediationAdModalOverlay::CloseFullscreen() {
  if (auto* root = fullscreen_.Get()) Engine::Destroy(*root);
  fullscreen_ = nullptr;
}

void MediationAdModalOverlay::ShowBanner(std::function<void()> click) {
  HideBanner();
  if (Engine::World::TryCurrent() == nullptr) {
    Engine::Console::Error(kNoWorld);
    return;
  }
  auto& root = MakeRoot(kBannerRootName, kBannerSortingOrder);
  auto& strip = MakeChild(root, kBannerName, {0.0f, kBannerHeight / 2.0f}, {0.0f, kBannerHeight});
  // Anchored to the whole bottom edge, so the width of 0 adds nothing to the screen's; the offset
  // of 30, half the height of 60, sets the strip on that edge.
  auto& rect = Engine::EnsureRectTransform(strip);
  rect.SetAnchorMin({0.0f, 0.0f});
  rect.SetAnchorMax({1.0f, 0.0f});
  strip.AddComponent<Engine::Image>().color = kBannerColor;
  // Calling an empty std::function throws, hence the test.
  strip.AddComponent<Engine::Button>().onClick += [click = std::move(click)] {
    if (click) click();
  };
  auto& label = AddText(MakeChild(strip, "Label", {0.0f, 0.0f}, {600.0f, kBannerHeight}), OverlayTexts::Get(kBannerTextKey, kBannerText), 26.0f);
  label.color = Engine::Color::Black();
  banner_ = &root;
}

void MediationAdModalOverlay::HideBanner() {
  if (auto* root = banner_.Get()) Engine::Destroy(*root);
  banner_ = nullptr;
}

}  // namespace Platform
