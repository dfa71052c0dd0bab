#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/tween/sequence.h"
#include "framework/firebase/remote_config_table.h"
#include "game/duel/match/reward_info.h"
#include "game/foundation/transitions/transition.h"
#include "game/foundation/windows/window.h"

namespace Engine {
class CanvasGroup;
class Image;
class Text;
class Transform;
struct Sprite;
}  // namespace Engine

namespace Game::Screens {

// The reward screen after every fight, reached through the leaderboards (they call ShowWindow). It
// counts the reward up and pays nothing until the player takes it: plain with the normal button, or
// multiplied by this fight's factor after a fully watched rewarded video. Then it flies the coins to
// the top bar and hands over to the stage-completed window, the next opponent or a restored level.
class CompleteWindow : public ::Utils::UI::Window {
 public:
  static constexpr std::string_view CashTemplate = "{0}<sprite=0>";
  static constexpr std::string_view kMultiplierFormat = "{0}X";
  static constexpr std::string_view kVideoWatchedEvent = "video_for_continue";
  static constexpr std::string_view kShowDelayedButtonsKey = "showDelayedButtons";
  static constexpr std::string_view kMultipliersListKey = "rewarded_multipliers_list";
  static constexpr std::string_view kPickRandomKey = "rewarded_multipliers_pick_random";
  static constexpr float kCountUpSeconds = 0.25f;
  static constexpr float kNormalButtonFadeSeconds = 0.25f;

  static CompleteWindow* Instance();
  // This fight's factor's place in the list; kept for the run of the program.
  static std::int32_t rewardBonusMultiplierIndex();
  static void ResetForNewProcess();

  ::Engine::Ref<::Engine::Text> bonusRewardText;
  ::Engine::Ref<::Engine::Text> matchRewardText;
  ::Engine::Ref<::Engine::Text> restartButtonText;
  ::Engine::Ref<::Engine::Text> adRewardButtonText;
  ::Engine::Ref<::Engine::Text> bonusCashMultiplierText;
  ::Engine::Ref<::Engine::CanvasGroup> normalButtonCanvasGroup;
  float normalButtonShowDelay = 1.0f;
  bool showNormalButtonDelayed = true;
  ::Engine::Ref<::Engine::Image> bgImage;
  std::shared_ptr<const ::Engine::Sprite> winBgSprite;
  std::shared_ptr<const ::Engine::Sprite> loseBgSprite;
  std::string multiplierListString = "2,3,4,5,6";
  bool pickRandomMultiplier = false;
  std::vector<std::int32_t> multiplierList;
  ::Engine::Ref<::Engine::Transform> multiplier;
  ::Engine::Ref<::Engine::Image> multiplierImage;
  ::Engine::Color multiplierStartColor = ::Engine::Color::White();
  ::Engine::Color multiplierEndColor = ::Engine::Color::White();
  glm::vec3 multiplierScale{1.1f, 1.1f, 1.1f};
  float multiplierDuration = 0.5f;
  ::Game::Car::RewardInfo reward;
  ::Engine::Event<const ::Game::Car::RewardInfo&> Continued;

  // The factor of this fight (the index is taken modulo the list, which remote values may shorten).
  std::int32_t RewardMultiplier();
  void ReadRemoteValues(const ::Velmora::Firebase::RemoteConfigTable& values);
  void OnEndingStarted(bool isPlayerWon);
  void ShowWindow(const ::Game::Car::RewardInfo& shown);
  void WatchAd();
  void GetStandardReward();
  void Continue(std::int32_t cash);
  void PlayAddCoinsAnimation(std::int32_t coins);
  void SendVideoWatchedEvent();
  void OnLevelRestored();
  // The multiplied total as paid: in 64 bits, kept within 0 and the 32-bit maximum.
  std::int32_t MultipliedReward();

  // Comma-separated integers, or none when an entry is not one.
  static std::optional<std::vector<std::int32_t>> ParseMultipliers(std::string_view text);

 protected:
  void OnCreated() override;
  void Init() override;
  void OnShown() override;
  void OnHidden() override;
  void OnDestroy() override;

 private:
  void StartCountUp();
  void ShowNormalButton();
  void StopPulse();
  void HideBooster();
  void StopTransitions();

  ::Engine::Connection endingStarted_;
  ::Engine::Connection restored_;
  ::Engine::Sequence multipierTween_;
  std::shared_ptr<::Utils::Transition> countUp_;
  std::shared_ptr<::Utils::Transition> normalButtonDelay_;
  std::shared_ptr<::Utils::Transition> normalButtonFade_;
  bool waitingForRemote_ = false;
};

}  // namespace Game::Screens
