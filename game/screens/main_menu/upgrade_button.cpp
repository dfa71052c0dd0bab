/*
 * Shows one upgrade's price and lock state and plays the feedback of a purchase, which also moves
 * a small progress bar. PlayUpgradeAnimation leads through RiseUpgradeLevel to SetFillIndex, which
 * saves the step and calls GiveReward when the bar is full. The bonus is worked out from price_,
 * so the last SetPrice before the animation decides the amount. Calling PlayUpgradeAnimation
 * therefore can pay out cash and is not purely visual.
 */
#include "game/screens/main_menu/upgrade_button.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/ease.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/core/utility/format.h"
#include "game/duel/level/duel_level.h"
#include "game/duel/player/player_facade.h"
#include "game/foundation/data/user_data_manager.h"
#include "game/foundation/haptics/vibrations.h"
#include "game/screens/top_bar/top_bar_window.h"

namespace Game::Screens {

namespace {

void SetAlpha(const ::Engine::Ref<::Engine::Image>& image, float alpha) {
  if (auto* shown = image.Get()) shown->color.a = alpha;
}

}  // namespace

void UpgradeButton::Awake() {
  // The flash starts invisible and only shows during an upgrade.
  SetAlpha(upgradeEffect, 0.0f);
  RefreshFill();
}

void UpgradeButton::SetPrice(std::int32_t value) {
  price_ = value;
  if (auto* text = priceText.Get()) text->SetText(::Velmora::Utility::Format(CashTemplate, value));
}

bool UpgradeButton::Interactable() const {
  const auto* pressed = button.Get();
  return pressed && pressed->Interactable();
}

void UpgradeButton::SetInteractable(bool value) {
  if (auto* pressed = button.Get()) pressed->SetInteractable(value);
  if (auto* locked = lockedImg.Get()) locked->SetActive(!value);
}

::Engine::Event<>& UpgradeButton::OnClick() {
  auto* pressed = button.Get();
  // Without a button the caller gets an event this class never raises, so it can connect without a
  // null check.
  return pressed ? pressed->onClick : noButton_;
}

void UpgradeButton::ShowPriceSection(bool priceShown) {
  if (auto* section = priceSection.Get()) section->SetActive(priceShown);
  if (auto* section = adSection.Get()) section->SetActive(!priceShown);
}

const std::string& UpgradeButton::ProgressKey() {
  // Built once from the object's name: "Engine Button" gives "upgrade_Engine_Button_progress".
  // Renaming the object starts a new saved step, and two buttons of the same name would share one.
  if (progressKey_.empty()) {
    auto name = GameObject().Name();
    std::replace(name.begin(), name.end(), ' ', '_');
    progressKey_ = ::Velmora::Utility::Format(kProgressKeyFormat, name);
  }
  return progressKey_;
}

std::int32_t UpgradeButton::fillIndex() {
  // An empty optional means not loaded yet, which differs from a loaded step of 0.
  if (!fillIndex_) fillIndex_ = ::UserDataManager::Instance().LoadInt(ProgressKey(), 0);
  return *fillIndex_;
}

void UpgradeButton::SetFillIndex(std::int32_t value) {
  // With the three default entries the steps are 0, 1 and 2. The third upgrade arrives as 3, pays
  // the reward and starts again at 0. An empty list would pay on every upgrade.
  if (value >= static_cast<std::int32_t>(fillPerUpgrade.size())) {
    GiveReward();
    value = 0;
  }
  fillIndex_ = value;
  ::UserDataManager::Instance().Save(ProgressKey(), value);
}

void UpgradeButton::RefreshFill() {
  const auto step = fillIndex();
  // A saved step can lie outside the list, for instance after the list was shortened; the images
  // then keep their fill.
  if (step < 0 || step >= static_cast<std::int32_t>(fillPerUpgrade.size())) return;
  for (const auto* image : {&fillProgressImage, &effectFillProgressImage}) {
    if (auto* shown = image->Get()) shown->fillAmount = fillPerUpgrade[static_cast<std::size_t>(step)];
  }
}

void UpgradeButton::PlayUpgradeAnimation() {
  // Ends a pulse still running from a quick earlier press, so two tweens do not write the scale at
  // once.
  upgradeAnimation_.Kill();
  auto& pose = Transform();
  pose.SetLocalScale(upgradeAnimScale);
  upgradeAnimation_ = ::Engine::Tween::Scale(pose, glm::vec3(1.0f), upgradeAnimDuration).SetEase(::Engine::Ease::InOutSine);
  // Moves the button behind its siblings in order, so it is drawn over them while enlarged.
  pose.SetAsLastSibling();
  RiseUpgradeLevel();
  if (auto* sounds = ::Game::Level::UiSounds::Instance()) sounds->Play(upgradedSound);
  ::Game::Level::Vibrations::PlayUpgrade();
}

void UpgradeButton::RiseUpgradeLevel() {
  SetFillIndex(fillIndex() + 1);
  RefreshFill();
  effectAnimation_.Kill();
  if (auto* effect = upgradeEffect.Get()) {
    ::Engine::Ref<::Engine::Image> target = effect;
    SetAlpha(target, 1.0f);
    // The callbacks hold a Ref to the image rather than this; if the image is gone they read 0 and
    // write nothing.
    effectAnimation_ = ::Engine::Tween::To([target] { return target ? target->color.a : 0.0f; },
                                           [target](float alpha) { SetAlpha(target, alpha); }, 0.0f,
                                           upgradeAnimDuration)
                           .SetTarget(*effect);
  }
}

std::int32_t UpgradeButton::BonusFor(std::int32_t shownPrice) {
  // Integer division counts whole steps only: 1300 holds 6 steps of 200 and gives 600. A price
  // below 200 holds none and gets 500 instead.
  const std::int32_t bonus = shownPrice / kBonusPriceStep * kBonusPerStep;
  return bonus <= 0 ? kSmallestBonus : bonus;
}

void UpgradeButton::GiveReward() {
  const auto bonus = BonusFor(price_);
  if (auto* label = rewardInfo.Get()) {
    label->SetText(::Velmora::Utility::Format(CashTemplate, bonus));
    label->GameObject().SetActive(true);
  }
  const glm::vec3 start = coinImage ? coinImage->Position() : Transform().Position();
  if (auto* bar = TopBarWindow::Instance()) {
    // Just one branch handles the bonus: the top bar when it exists, otherwise the player
    // directly.
    bar->PlayAddCoinsAnimation(bonus, start);
  } else if (auto* level = ::Game::Level::IDuelLevel::Instance(); level && level->Player()) {
    level->Player()->AddCash(bonus);
  }
  // The label floats up from the bar and fades out.
  progressUpgradeAnimations_.Kill();
  auto* group = rewardInfoContent.Get();
  // The bonus has been handed over by now, so a missing label group costs only the animation.
  if (!group) return;
  group->alpha = 1.0f;
  ::Engine::Ref<::Engine::CanvasGroup> fading = group;
  ::Engine::Ref<::Engine::Text> label = rewardInfo;
  auto& pose = group->Transform();
  // The last run moved the group upwards, so it is put back on the bar before the new rise is
  // measured from its position.
  if (fillProgressImage) pose.SetPosition(fillProgressImage->Transform().Position());
  // The fade and the rise of one unit run side by side; the callback after them switches the label
  // off until the next reward.
  progressUpgradeAnimations_ =
      ::Engine::Sequence::Create()
          .Append(::Engine::Tween::To([fading] { return fading ? fading->alpha : 0.0f; },
                                      [fading](float alpha) {
                                        if (auto* faded = fading.Get()) faded->alpha = alpha;
                                      },
                                      0.0f, upgradeAnimDuration))
          .Join(::Engine::Tween::Move(pose, pose.Position() + glm::vec3(0.0f, 1.0f, 0.0f), upgradeAnimDuration))
          .AppendCallback([label] {
            if (auto* shown = label.Get()) shown->GameObject().SetActive(false);
          })
          .SetTarget(*group);
}

}  // namespace Game::Screens
