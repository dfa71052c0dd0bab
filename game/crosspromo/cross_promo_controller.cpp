/*
 * Runs the promotional square as a small state machine driven by three inputs: the remote switch,
 * the screens' wish to see it and the state of the window that holds it. Creation follows the host
 * window, then reads the switch at once or after the config's ready event, and set-up builds the
 * texture and the fade frame. Show either displays an ad or starts a polling routine that calls
 * Show again, and the ad's hide callback releases it and fades the square out. The wish is kept
 * apart from the ad itself, so a request made too early or under a covered menu is honoured later.
 */
#include "game/crosspromo/cross_promo_controller.h"

#include <algorithm>

#include "engine/render/render_texture.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/raw_image.h"
#include "framework/core/core.h"
#include "framework/core/log/log.h"
#include "framework/crosspromo/crosspromo_service.h"
#include "framework/crosspromo/square/embedded_square.h"
#include "game/foundation/remote/remote_config.h"
#include "game/foundation/windows/window.h"

namespace {
using ::Velmora::CrossPromo::AdUnit;
using ::Velmora::CrossPromo::CrossPromoService;
using ::Velmora::CrossPromo::EmbeddedSquare;

std::shared_ptr<CrossPromoService> Service() { return ::Velmora::Core::GetService<CrossPromoService>(); }

bool AdAvailable() {
  const auto service = Service();
  return service && service->IsAdAvailable(AdUnit::EmbeddedSquare);
}
}  // namespace

void CrossPromoController::OnCreated() {
  SceneSingleton::OnCreated();
  // Comes first because reading the switch can lead straight to Show, which asks whether the host
  // window is shown.
  FollowHostWindow();
  if (::Velmora::Core::IsInitialized() && Game::RemoteConfig::IsReady()) {
    ReadRemoteValues();
    return;
  }
  if (Game::RemoteConfig::Service()) {
    Game::RemoteConfig::RemoteConfigReady += Game::RemoteConfig::ReadyHandler(this, &CrossPromoController::OnRemoteConfigReady);
    subscribed_ = true;
  } else {
    // Before the framework there is no remote switch to wait for: the square keeps its default.
    ReadRemoteValues();
  }
}

void CrossPromoController::FollowHostWindow() {
  // The search starts at the parent, so a window component on this very object is not taken as the
  // host.
  auto* transform = GameObject().Transform().Parent();
  ::Utils::UI::Window* window = transform != nullptr ? transform->GameObject().GetComponentInParent<::Utils::UI::Window>(true) : nullptr;
  if (window == nullptr) return;
  host_ = window;
  hostShowing_ = window->StartShowing.Connect([this](::Utils::UI::Window&) { OnHostShowing(); });
  hostHiding_ = window->StartHiding.Connect([this](::Utils::UI::Window&) { OnHostHiding(); });
}

bool CrossPromoController::HostShown() const {
  if (!host_) return true;
  const auto state = host_->CurrentState();
  // Showing counts as shown, so an ad can start while the window is still opening.
  return state == ::Utils::UI::Window::State::Shown || state == ::Utils::UI::Window::State::Showing;
}

void CrossPromoController::OnHostShowing() {
  if (shouldBeVisible_) Show();
}

void CrossPromoController::OnHostHiding() {
  // The screens' wish stands: the square comes back with the window.
  StopWaitingAndTakeDown();
}

void CrossPromoController::OnRemoteConfigReady(const ::Velmora::Firebase::RemoteConfigTable&) { ReadRemoteValues(); }

void CrossPromoController::ReadRemoteValues() {
  // Removal builds a handler from the same object and method as the subscription did. Clearing the
  // flag keeps OnDestroy from removing it a second time.
  if (subscribed_) {
    Game::RemoteConfig::RemoteConfigReady -= Game::RemoteConfig::ReadyHandler(this, &CrossPromoController::OnRemoteConfigReady);
    subscribed_ = false;
  }
  // Starts as true, so without a ready config the square stays on.
  bool active = true;
  if (Game::RemoteConfig::IsReady()) Game::RemoteConfig::GetRemoteValue(kRemoteSwitchKey, active);
  isActive_ = active;
  SetUp();
}

void CrossPromoController::SetUp() {
  // With the switch off, isReady_ stays false and Show merely records the wish. The isReady_ test
  // keeps a second call from replacing the texture and frame already in use.
  if (!isActive_ || isReady_) return;
  renderTexture_ = std::make_shared<::Engine::RenderTexture>(kTextureSize, kTextureSize, 0, ::Engine::RenderTextureFormat::ARGB32);
  if (auto* image = GameObject().GetComponentInChildren<::Engine::RawImage>(true)) image->renderTexture = renderTexture_;
  frame_ = GameObject().GetComponent<::Engine::CanvasGroup>();
  if (frame_ == nullptr) frame_ = &GameObject().AddComponent<::Engine::CanvasGroup>();
  // Set directly because FadeTo changes just the target; otherwise the empty square would be seen
  // fading out from its initial alpha.
  frame_->alpha = 0.0f;
  FadeTo(0.0f, false);
  // Must precede Show, which returns early while this is false.
  isReady_ = true;
  if (shouldBeVisible_) Show();
}

void CrossPromoController::Show() {
  // Recorded before the checks, so a call that cannot act yet is picked up by SetUp or by the host
  // window's showing event.
  shouldBeVisible_ = true;
  if (!IsEnabled || !isReady_ || currentAd_ || !HostShown()) return;
  if (AdAvailable()) {
    DisplayAd();
    return;
  }
  // Repeated calls while waiting share one polling routine.
  if (!waitRoutine_.IsRunning()) waitRoutine_ = StartRoutine(WaitForAd());
}

::Engine::Routine CrossPromoController::WaitForAd() {
  while (!AdAvailable()) co_await ::Engine::WaitSeconds{kPollSeconds};
  // The handle is dropped before Show, so that if the ad has gone again Show sees no running wait
  // and can start a new one.
  waitRoutine_ = {};
  Show();
}

void CrossPromoController::DisplayAd() {
  FadeTo(1.0f, true);
  const auto service = Service();
  // The cast gives null both for a missing ad and for one of another type.
  currentAd_ = std::dynamic_pointer_cast<EmbeddedSquare>(service ? service->GetAd(AdUnit::EmbeddedSquare) : nullptr);
  if (!currentAd_) return;
  // The ad may call back after this component is gone; the handle checks first.
  ::Engine::Ref<CrossPromoController> self(this);
  currentAd_->Show(renderTexture_, &GameObject(), [self](EmbeddedSquare&) {
    if (auto* controller = self.Get()) controller->OnAdHidden();
  });
}

void CrossPromoController::OnAdHidden() {
  currentAd_.reset();
  FadeTo(0.0f, false);
}

void CrossPromoController::Hide() {
  shouldBeVisible_ = false;
  // Unlike the host's hiding, this comes after the wish is cleared, so a reopened window does not
  // bring the square back.
  StopWaitingAndTakeDown();
}

void CrossPromoController::StopWaitingAndTakeDown() {
  if (waitRoutine_.IsRunning()) StopRoutine(waitRoutine_);
  waitRoutine_ = {};
  if (currentAd_) {
    // Its hide calls the handler, which lets go of it.
    const auto ad = currentAd_;
    // The local copy keeps the ad alive through its own Hide, during which OnAdHidden resets the
    // member.
    ad->Hide();
  }
}

void CrossPromoController::OnPointerClick(::Engine::PointerEventData&) {
  if (currentAd_) currentAd_->Click();
}

void CrossPromoController::FadeTo(float alpha, bool interactive) {
  // Only the target changes here and Update moves the alpha towards it, whereas input switches at
  // once: a square fading out already ignores taps.
  fadeTarget_ = alpha;
  if (frame_ == nullptr) return;
  frame_->interactable = interactive;
  frame_->blocksRaycasts = interactive;
}

void CrossPromoController::Update() {
  if (frame_ == nullptr || frame_->alpha == fadeTarget_) return;
  // A full fade takes kFadeSeconds: a 0.05 s frame gives a step of 0.2, so 0 to 1 takes five such
  // frames. The min and max land exactly on the target, which lets the equality test above stop
  // the work.
  const float step = ::Engine::Time::DeltaTime() / kFadeSeconds;
  frame_->alpha = fadeTarget_ > frame_->alpha ? std::min(fadeTarget_, frame_->alpha + step)
                                              : std::max(fadeTarget_, frame_->alpha - step);
}

void CrossPromoController::OnDestroy() {
  if (subscribed_) {
    Game::RemoteConfig::RemoteConfigReady -= Game::RemoteConfig::ReadyHandler(this, &CrossPromoController::OnRemoteConfigReady);
  }
  subscribed_ = false;
  if (currentAd_) {
    // Moved out first, so the member is already empty if the hide callback runs during
    // destruction.
    const auto ad = std::move(currentAd_);
    ad->Hide();
  }
  renderTexture_.reset();
}
