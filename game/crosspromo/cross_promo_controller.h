#pragma once

#include <memory>

#include "engine/core/ref.h"
#include "engine/routine/routine.h"
#include "engine/ui/event_handlers.h"
#include "framework/firebase/remote_config_table.h"
#include "game/foundation/singletons/scene_singleton.h"
#include "game/foundation/ui/i_promo_square.h"

namespace Engine {
class CanvasGroup;
class RenderTexture;
}  // namespace Engine

namespace Velmora::CrossPromo {
class EmbeddedSquare;
}

// The menus' promotional square: the promoted apps' videos played into a texture that a raw image
// among its children shows, faded in while a screen wants it and an ad is ready, tapped to open the
// store. Screens call Show and Hide only; the square waits for an ad when none is ready. The remote
// switch "vosk_active" turns it off for the run. Main thread.
class CrossPromoController : public Utils::SceneSingleton<CrossPromoController>,
                             public Game::IPromoSquare,
                             public ::Engine::IPointerClickHandler {
 public:
  static constexpr const char* kRemoteSwitchKey = "vosk_active";
  static constexpr int kTextureSize = 256;
  static constexpr float kFadeSeconds = 0.25f;
  static constexpr double kPollSeconds = 2.0;

  // Show does nothing while this is false. The game leaves it on.
  static inline bool IsEnabled = true;

  void Show() override;
  void Hide() override;
  void OnPointerClick(::Engine::PointerEventData& eventData) override;

  bool IsReady() const { return isReady_; }
  bool ShouldBeVisible() const { return shouldBeVisible_; }
  bool IsWaiting() const { return waitRoutine_.IsRunning(); }
  const std::shared_ptr<::Velmora::CrossPromo::EmbeddedSquare>& CurrentAd() const { return currentAd_; }
  const std::shared_ptr<::Engine::RenderTexture>& Texture() const { return renderTexture_; }

 protected:
  void OnCreated() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnRemoteConfigReady(const ::Velmora::Firebase::RemoteConfigTable& table);
  void ReadRemoteValues();
  void SetUp();
  void DisplayAd();
  void OnAdHidden();
  void FadeTo(float alpha, bool interactive);
  ::Engine::Routine WaitForAd();

  bool isActive_ = true;
  bool isReady_ = false;
  bool shouldBeVisible_ = false;
  bool subscribed_ = false;
  std::shared_ptr<::Velmora::CrossPromo::EmbeddedSquare> currentAd_;
  std::shared_ptr<::Engine::RenderTexture> renderTexture_;
  ::Engine::CanvasGroup* frame_ = nullptr;
  float fadeTarget_ = 0.0f;
  ::Engine::RoutineHandle waitRoutine_;
};
