/*
 * Plays a placement's ads one after another through a single video player. Show() stores the
 * texture, handler and host, and StartCreative() then runs on the main thread. From there the end
 * of a video or a click can lead to Next(), which takes the following ad's data into this same
 * object and starts again. Only Hide() sets isDestroyed_, and CheckUsable() then turns later calls
 * away. The service is held weakly, so each use has to lock it first.
 */
#include "framework/crosspromo/square/embedded_square.h"

#include <exception>

#include "engine/core/main_thread.h"
#include "engine/render/render_texture.h"
#include "engine/scene/scene_functions.h"
#include "engine/scene/scene_object.h"
#include "engine/video/video_player.h"
#include "framework/core/config/config.h"
#include "framework/core/core.h"
#include "framework/core/exceptions/exceptions.h"
#include "framework/core/log/log.h"
#include "framework/crosspromo/config/cross_promo_config_node.h"
#include "framework/crosspromo/cross_promo_errors.h"
#include "framework/crosspromo/cross_promo_host.h"
#include "framework/crosspromo/error_text.h"

namespace Velmora::CrossPromo {

namespace {
constexpr const char* kShowLine = "[CP] Show embedded square with promoted app id ";
constexpr const char* kClickError = "[CP] Exception during click.\n";

// Read from the config at each click, so a changed setting counts from the next tap; without a
// config or node the square moves on to the next video.
EmbeddedSquareBehaviourOnClick BehaviourOnClick() {
  const auto config = Core::Config();
  if (!config) return EmbeddedSquareBehaviourOnClick::ShowNextVideo;
  const auto node = config->GetDeserializedPropertyTree<CrossPromoConfigNode>(CrossPromoConfigNode::kKey);
  return node ? node->embeddedSquareConfiguration.behaviourOnClick : EmbeddedSquareBehaviourOnClick::ShowNextVideo;
}
}  // namespace

EmbeddedSquare::EmbeddedSquare(std::string assetUrl, bool isVideo, DisplayedAdInfo adInfo,
                               std::weak_ptr<CrossPromoHost> service)
    : assetUrl_(std::move(assetUrl)),
      isVideo_(isVideo),
      currentlyDisplayedAdInfo_(std::move(adInfo)),
      service_(std::move(service)) {}

EmbeddedSquare::~EmbeddedSquare() = default;

// Callers must return on false themselves; they do not rely on Throw leaving the function.
bool EmbeddedSquare::CheckUsable() {
  if (!isDestroyed_) return true;
  Exceptions::Throw(InvalidOperationException(kDisposedAdMessage));
  return false;
}

void EmbeddedSquare::Show(std::shared_ptr<::Engine::RenderTexture> targetTexture, ::Engine::SceneObject* host,
                          HideHandler hideElementDisplayingAdHandler) {
  if (!CheckUsable()) {
    showFailed_.Raise();
    return;
  }
  if (!hideElementDisplayingAdHandler) {
    Exceptions::Throw(ArgumentNullException("hideElementDisplayingAdHandler"));
    return;
  }
  if (host == nullptr) {
    Exceptions::Throw(ArgumentNullException("host"));
    return;
  }
  if (!targetTexture) {
    Exceptions::Throw(ArgumentNullException("targetTexture"));
    return;
  }
  // Kept as members because StartCreative() may run later on the main thread, and Next() runs it
  // again with the same texture and host.
  renderTexture_ = std::move(targetTexture);
  hideElementDisplayingAd_ = std::move(hideElementDisplayingAdHandler);
  hostObject_ = host;
  // The player lives in the scene, which only the main thread may touch.
  if (::Engine::IsMainThread()) {
    StartCreative();
  } else {
    ::Engine::PostToMainThread([self = shared_from_this()] {
      // The captured pointer keeps the square alive until the task runs, but Hide() may have come
      // first, so the flag is checked again.
      if (!self->isDestroyed_) self->StartCreative();
    });
  }
}

void EmbeddedSquare::Show() {
  Exceptions::Throw(NotSupportedException(kUseOwnShow));
}

void EmbeddedSquare::StartCreative() {
  ::Engine::SceneObject* host = hostObject_.Get();
  if (host == nullptr) return;
  ::Engine::VideoPlayer* player = videoPlayer_.Get();
  // Only the first creative adds a player; later ones reuse it with a new address.
  if (player == nullptr) {
    player = &host->AddComponent<::Engine::VideoPlayer>();
    videoPlayer_ = player;
  }
  player->playOnAwake = false;
  player->renderMode = ::Engine::VideoRenderMode::RenderTexture;
  player->targetTexture = renderTexture_;
  player->audioOutputMode = ::Engine::VideoAudioOutputMode::None;
  // Connected anew for each creative, since OnLoopPointReached() drops the connection at the end
  // of a video.
  loopPointConnection_ = player->loopPointReached.Connect(
      [this](::Engine::VideoPlayer& reached) { OnLoopPointReached(reached); });
  // With automatic advance on, the video plays once and its end calls Next(). With it off,
  // LoopCreationInManualMode true repeats the same video, and false plays it once and then hides
  // the square.
  player->isLooping = !AutoDisplayNextCreation && LoopCreationInManualMode;
  player->SetUrl(assetUrl_);
  player->Play();
  shown_.Raise();
  Log::Info(kShowLine + currentlyDisplayedAdInfo_.promotedAppId + ".");
  if (AutoExecuteImpression) ExecuteImpressionNow();
}

void EmbeddedSquare::ExecuteImpressionNow() {
  if (auto service = service_.lock()) service->ExecuteImpression(AdUnit::EmbeddedSquare, currentlyDisplayedAdInfo_);
}

void EmbeddedSquare::OnLoopPointReached(::Engine::VideoPlayer&) {
  // Must come before Next(): StartCreative() makes a new connection there, and clearing afterwards
  // would drop it, so the following video's end would go unheard.
  loopPointConnection_ = {};
  if (AutoDisplayNextCreation) {
    Next();
  } else if (!LoopCreationInManualMode) {
    Hide();
  }
}

void EmbeddedSquare::Next() {
  if (!CheckUsable()) {
    showFailed_.Raise();
    return;
  }
  auto service = service_.lock();
  auto next = service ? std::dynamic_pointer_cast<EmbeddedSquare>(
                            service->GetAd(AdUnit::EmbeddedSquare, currentlyDisplayedAdInfo_.placementIdentifier))
                      : nullptr;
  // With no service or no ready ad the square closes instead of replaying the old video.
  if (!next) {
    Hide();
    return;
  }
  // The fetched square is only a carrier and is never shown. Its data moves in here so that the
  // host's pointer, event subscriptions and mode flags stay valid, and it must be in place before
  // StartCreative(), which plays and reports it.
  assetUrl_ = next->assetUrl_;
  isVideo_ = next->isVideo_;
  currentlyDisplayedAdInfo_ = next->currentlyDisplayedAdInfo_;
  StartCreative();
}

void EmbeddedSquare::Click() {
  try {
    if (!CheckUsable()) return;
    // A tap during a running click is dropped whole: no second report, no Clicked event and no
    // move to the next ad.
    if (IsClickRunning()) return;
    if (auto service = service_.lock()) {
      // Started before the switch below, because Next() overwrites the ad info that this click
      // belongs to.
      currentClickTask_ = service->ExecuteClickAsync(AdUnit::EmbeddedSquare, currentlyDisplayedAdInfo_);
      // The task is stored in the square, so a strong pointer in its handler could keep the square
      // alive through its own member.
      std::weak_ptr<EmbeddedSquare> weak = weak_from_this();
      currentClickTask_->Then([weak](const ::Engine::Task<>&) {
        if (auto self = weak.lock()) self->currentClickTask_.reset();
      });
    }
    clicked_.Raise();
    switch (const auto behaviour = BehaviourOnClick()) {
      case EmbeddedSquareBehaviourOnClick::DoNothing:
        break;
      case EmbeddedSquareBehaviourOnClick::Hide:
        Hide();
        break;
      case EmbeddedSquareBehaviourOnClick::ShowNextVideo:
        Next();
        break;
      default:
        Exceptions::Throw(ArgumentOutOfRangeException("behaviourOnClick", std::to_string(static_cast<int>(behaviour))));
        break;
    }
  } catch (const std::exception& error) {
    Log::Error(kClickError + ErrorText(error));
  }
}

void EmbeddedSquare::Hide() {
  if (!CheckUsable()) return;
  // The host's handler usually lets go of the square; it must outlive its own hide.
  const auto keepAlive = weak_from_this().lock();
  // Set before the handler and the Hidden event run, so a Hide() or Destroy() called from inside
  // them stops at CheckUsable() instead of tearing down twice.
  isDestroyed_ = true;
  loopPointConnection_ = {};
  if (::Engine::VideoPlayer* player = videoPlayer_.Get()) {
    player->Stop();
    ::Engine::Destroy(*player);
  }
  videoPlayer_ = nullptr;
  if (hideElementDisplayingAd_) hideElementDisplayingAd_(*this);
  hostObject_ = nullptr;
  renderTexture_.reset();
  hidden_.Raise();
  // Hidden is raised once in a square's life; clearing it lets go of the subscribers, and the next
  // line does the same for the host's handler.
  hidden_.Clear();
  hideElementDisplayingAd_ = nullptr;
}

void EmbeddedSquare::Impress() {
  if (!CheckUsable()) return;
  if (!AutoExecuteImpression) ExecuteImpressionNow();
}

}  // namespace Velmora::CrossPromo
