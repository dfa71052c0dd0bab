#pragma once

#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "framework/firebase/remote_config_table.h"
#include "game/foundation/windows/window_singleton.h"

namespace Engine {
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace Engine

namespace Game::UI {

// Gives the player instant boost refills after a run of lost matches; the main screen shows it.
class GiveInstantBoostsWindow : public ::Utils::UI::WindowSingleton<GiveInstantBoostsWindow> {
 public:
  static constexpr std::string_view kBoostsAtStartKey = "boosts_at_start";
  static constexpr std::string_view kLosesInRowKey = "loses_in_row_to_get_boosts";
  static constexpr float kIconPopDuration = 0.5f;

  ::Engine::Ref<::Engine::CanvasGroup> getCanvas;
  ::Engine::Ref<::Engine::CanvasGroup> okCanvas;
  ::Engine::Ref<::Engine::Text> amount;
  ::Engine::Ref<::Engine::RectTransform> icon;
  ::Engine::Ref<::Engine::RectTransform> iconStartPos;
  ::Engine::Ref<::Engine::RectTransform> iconEndPos;
  // Scene values; the remote configuration may replace the last two.
  float getDuration = 1.0f;
  glm::vec3 endScale{0.5f, 0.5f, 0.5f};
  std::int32_t boostsAmount = 3;
  std::int32_t losesInRowToGetBoosts = 3;

  std::int32_t LosesInRowToGetBoosts() const { return losesInRowToGetBoosts; }
  // Bound to the get button.
  void GetClicked();

 protected:
  // Reads the remote values before the window's own creation step.
  void OnCreated() override;
  void OnDestroy() override;
  void OnStartShowing() override;
  void OnHidden() override;

 private:
  void ApplyRemoteValues(const ::Velmora::Firebase::RemoteConfigTable& values);

  ::Engine::Sequence animations_;
  ::Engine::Tween iconPop_;
  bool waitingForRemote_ = false;
};

}  // namespace Game::UI
