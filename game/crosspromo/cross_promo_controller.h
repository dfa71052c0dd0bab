#pragma once

#include <memory>

#include "engine/core/event.h"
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

namespace Utils::UI {
class Window;
}

// The menus' promotional square: the promoted apps' videos played into a texture that a raw image
// among its children shows, faded in while a screen wants it and an ad is ready, tapped to open the
// store. Screens call Show and Hide only; the square waits for an ad when none is ready. The remote
// switch "vosk_active" turns it off for the run. Main thread.
//
// When the square sits on a window (the main menu), it plays only while that window is shown: a
// covered menu takes its ad down and the uncovered menu brings a new one if a screen still wants it,
// so no video plays, and no impression counts, behind a fight or another screen.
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
  // No window above it, or that window is shown or showing.
  bool HostShown() const;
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
  void StopWaitingAndTakeDown();
  void FollowHostWindow();
  void OnHostShowing();
  void OnHostHiding();

  bool isActive_ = true;
  bool isReady_ = false;
  bool shouldBeVisible_ = false;
  bool subscribed_ = false;
  std::shared_ptr<::Velmora::CrossPromo::EmbeddedSquare> currentAd_;
  std::shared_ptr<::Engine::RenderTexture> renderTexture_;
  ::Engine::CanvasGroup* frame_ = nullptr;
  float fadeTarget_ = 0.0f;
  ::Engine::RoutineHandle waitRoutine_;
  ::Engine::Ref<::Utils::UI::Window> host_;
  ::Engine::Connection hostShowing_;
  ::Engine::Connection hostHiding_;
};
