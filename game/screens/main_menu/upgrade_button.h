#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "game/foundation/widgets/ui_sounds.h"

namespace Engine {
class Button;
class CanvasGroup;
class Image;
class SceneObject;
class Text;
class Transform;
}  // namespace Engine

namespace Game::Screens {

// One upgrade button of the main menu: its price and level, the block that offers the upgrade for a
// video instead, and a small bar that pays a cash bonus every few upgrades (its step is saved per
// button).
class UpgradeButton : public ::Engine::Behaviour {
 public:
  static constexpr std::string_view CashTemplate = "{0}<sprite=0>";
  static constexpr std::string_view kProgressKeyFormat = "upgrade_{0}_progress";
  static constexpr std::int32_t kBonusPriceStep = 200;
  static constexpr std::int32_t kBonusPerStep = 100;
  static constexpr std::int32_t kSmallestBonus = 500;

  ::Engine::Ref<::Engine::Text> priceText;
  ::Engine::Ref<::Engine::Text> levelText;
  ::Engine::Ref<::Engine::SceneObject> priceSection;
  ::Engine::Ref<::Engine::SceneObject> adSection;
  ::Engine::Ref<::Engine::Button> button;
  ::Engine::Ref<::Engine::SceneObject> lockedImg;
  glm::vec3 upgradeAnimScale{1.2f, 1.2f, 1.2f};
  float upgradeAnimDuration = 0.3f;
  ::Game::Level::UiSounds::SoundType upgradedSound = ::Game::Level::UiSounds::SoundType::Upgrade1;
  ::Engine::Ref<::Engine::Image> fillProgressImage;
  ::Engine::Ref<::Engine::Image> effectFillProgressImage;
  std::vector<float> fillPerUpgrade{0.0f, 0.33f, 0.66f};
  ::Engine::Ref<::Engine::Image> upgradeEffect;
  ::Engine::Ref<::Engine::Transform> coinImage;
  ::Engine::Ref<::Engine::Text> rewardInfo;
  ::Engine::Ref<::Engine::CanvasGroup> rewardInfoContent;

  std::int32_t price() const { return price_; }
  void SetPrice(std::int32_t value);
  bool Interactable() const;
  void SetInteractable(bool value);
  ::Engine::Event<>& OnClick();
  void ShowPriceSection(bool priceShown);

  std::int32_t fillIndex();
  void SetFillIndex(std::int32_t value);
  void RefreshFill();
  void PlayUpgradeAnimation();
  void RiseUpgradeLevel();
  void GiveReward();
  // The bar's bonus for a shown price.
  static std::int32_t BonusFor(std::int32_t shownPrice);

 protected:
  void Awake() override;

 private:
  const std::string& ProgressKey();

  std::int32_t price_ = 0;
  std::optional<std::int32_t> fillIndex_;
  std::string progressKey_;
  ::Engine::Tween upgradeAnimation_;
  ::Engine::Tween effectAnimation_;
  ::Engine::Sequence progressUpgradeAnimations_;
  ::Engine::Event<> noButton_;
};

}  // namespace Game::Screens
