#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/routine/task.h"
#include "framework/crosspromo/displayed_ad_info.h"
#include "framework/crosspromo/i_ad.h"

namespace Engine {
class RenderTexture;
class SceneObject;
class VideoPlayer;
}  // namespace Engine

namespace Velmora::CrossPromo {

class CrossPromoHost;

// The promotional ad of the embedded square: a promoted app's silent video played into a texture
// that a game screen shows. It draws nothing itself; the host gives it the texture and the scene
// object that carries its video player. Each creative start reports an impression; a tap goes to the
// click targets; the end of a video, or a tap, moves on to the next ad of the placement.
//
// Everything that touches the player runs on the main thread; Show may be called from any thread.
class EmbeddedSquare : public IAd, public std::enable_shared_from_this<EmbeddedSquare> {
 public:
  using HideHandler = std::function<void(EmbeddedSquare&)>;

  static constexpr const char* kUseOwnShow =
      "The embedded square is shown into a texture: call Show(targetTexture, host, hideElementDisplayingAdHandler).";

  EmbeddedSquare(std::string assetUrl, bool isVideo, DisplayedAdInfo adInfo, std::weak_ptr<CrossPromoHost> service);
  ~EmbeddedSquare() override;

  ::Engine::LockedEvent<>& Shown() override { return shown_; }
  ::Engine::LockedEvent<>& Hidden() override { return hidden_; }
  ::Engine::LockedEvent<>& ShowFailed() override { return showFailed_; }
  ::Engine::LockedEvent<>& Clicked() override { return clicked_; }

  // Plays into `targetTexture` with a player on `host`; `hideElementDisplayingAdHandler` hears when the
  // square hides, so the host can take its frame down.
  void Show(std::shared_ptr<::Engine::RenderTexture> targetTexture, ::Engine::SceneObject* host,
            HideHandler hideElementDisplayingAdHandler);
  // Not supported: the square needs a texture and a host.
  void Show() override;
  void Click() override;
  void Hide() override;
  void Destroy() override { Hide(); }
  // Reports the impression only when the square does not do so itself at each start.
  void Impress() override;

  bool AutoExecuteImpression = true;
  bool AutoDisplayNextCreation = true;
  bool LoopCreationInManualMode = true;

  const std::string& AssetUrl() const { return assetUrl_; }
  bool IsVideo() const { return isVideo_; }
  const DisplayedAdInfo& CurrentlyDisplayedAdInfo() const { return currentlyDisplayedAdInfo_; }
  bool IsDestroyed() const { return isDestroyed_; }
  bool IsClickRunning() const { return currentClickTask_ && !currentClickTask_->IsDone(); }
  ::Engine::VideoPlayer* Player() const { return videoPlayer_.Get(); }

 private:
  // False (after the misuse was reported) for a destroyed square.
  bool CheckUsable();
  void StartCreative();
  void OnLoopPointReached(::Engine::VideoPlayer& player);
  void Next();
  void ExecuteImpressionNow();

  std::string assetUrl_;
  bool isVideo_;
  DisplayedAdInfo currentlyDisplayedAdInfo_;
  std::weak_ptr<CrossPromoHost> service_;
  bool isDestroyed_ = false;
  ::Engine::LockedEvent<> shown_;
  ::Engine::LockedEvent<> hidden_;
  ::Engine::LockedEvent<> showFailed_;
  ::Engine::LockedEvent<> clicked_;
  ::Engine::Ref<::Engine::VideoPlayer> videoPlayer_;
  ::Engine::Connection loopPointConnection_;
  ::Engine::Ref<::Engine::SceneObject> hostObject_;
  std::shared_ptr<::Engine::RenderTexture> renderTexture_;
  HideHandler hideElementDisplayingAd_;
  std::optional<::Engine::Task<>> currentClickTask_;
};

}  // namespace Velmora::CrossPromo
