/*
 * Shows the current car's engine and boost levels as bars and sells one level more of either for a
 * gem. A car arrives through CarChanged, from the event given to Follow or from the player's
 * facade in Start, and a click goes through UpgradeClicked; both end in RefreshView, which redraws
 * both sides. Parts gathers one side's widgets and values, so engine and boost share the same
 * drawing code. The upgraded flags carry a purchase from the click to the next refresh, which
 * alone fades the change marks and then clears them.
 */
#include "game/screens/garage/car_stats_view.h"

#include <functional>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/core/utility/format.h"
#include "game/duel/car/car_facade.h"
#include "game/duel/car/car_object.h"
#include "game/duel/level/duel_level.h"
#include "game/duel/player/player_facade.h"
#include "game/foundation/sounds/sounds_controller.h"
#include "game/foundation/utils/target_follower.h"
#include "game/screens/seams/later_screens.h"
#include "game/screens/top_bar/top_bar_window.h"
#include "game/screens/tournament/tournament_texts.h"

namespace Game::Screens {

// One side's widgets and values, copied together by Parts so that RefreshView can loop over engine
// and boost alike.
struct CarStatsView::SideParts {
  ::Engine::Ref<::Engine::Image> bar;
  ::Engine::Ref<::Engine::Image> change;
  ::Engine::Ref<::Engine::Text> levelText;
  ::Engine::Ref<::Engine::Text> changeText;
  ::Engine::Ref<::Engine::CanvasGroup> group;
  ::Engine::Ref<::Utils::TargetFollower> follower;
  ::Engine::Ref<::Engine::Button> button;
  // Stays 0 while no car is set.
  std::int32_t level = 0;
  // True when this side was bought since the last refresh; only then do its change marks fade.
  bool upgraded = false;
};

namespace {

// Accepts null, so a part left unset in the scene is skipped. It switches the part's whole object,
// not just the component.
void SetShown(::Engine::Component* part, bool shown) {
  if (part) part->GameObject().SetActive(shown);
}

// A plus sign goes before levels above zero: 4 gives "+4", while 0 gives "0".
std::string LevelText(std::int32_t level) { return level > 0 ? "+" + std::to_string(level) : std::to_string(level); }

::Engine::Tween ScaleBar(::Engine::Image& bar, std::int32_t level, float duration) {
  ::Engine::Ref<::Engine::Image> target = &bar;
  // The bar's full length is scale 1, so level 3 of 10 ends at 0.3 and level 10 at 1.0. Both
  // operands are floats, as integer division would give 0 for each level below 10.
  const float end = static_cast<float>(level) / static_cast<float>(CarStatsView::kMaxLevel);
  // The tween starts from the bar's present scale, so a refresh moves it from where it stands.
  // Both callbacks test the reference on each call: a bar that is gone reads as 0 and is not
  // written.
  return ::Engine::Tween::To([target] { return target ? target->Transform().LocalScale().x : 0.0f; },
                             [target](float x) {
                               if (auto* shown = target.Get()) {
                                 // Only x changes; y and z keep the values set in the scene.
                                 auto scale = shown->Transform().LocalScale();
                                 scale.x = x;
                                 shown->Transform().SetLocalScale(scale);
                               }
                             },
                             end, duration)
      .SetEase(::Engine::Ease::OutSine);
}

}  // namespace

// A copy takes the scene references and starts without a car or an animation.
CarStatsView::CarStatsView(const CarStatsView& other)
    : Behaviour(other),
      engineLevel(other.engineLevel),
      boostLevel(other.boostLevel),
      engineChange(other.engineChange),
      boostChange(other.boostChange),
      engineLevelText(other.engineLevelText),
      boostLevelText(other.boostLevelText),
      engineLevelChangeText(other.engineLevelChangeText),
      boostLevelChangeText(other.boostLevelChangeText),
      engineUpgradeButtonText(other.engineUpgradeButtonText),
      boostUpgradeButtonText(other.boostUpgradeButtonText),
      upgradeSound(other.upgradeSound),
      engineChangeGroup(other.engineChangeGroup),
      boostChangeGroup(other.boostChangeGroup),
      engineChangeFollower(other.engineChangeFollower),
      boostChangeFollower(other.boostChangeFollower),
      EngineUpgradeButton(other.EngineUpgradeButton),
      BoostUpgradeButton(other.BoostUpgradeButton),
      statsChangeDuration(other.statsChangeDuration),
      followPlayerCar(other.followPlayerCar) {}

void CarStatsView::Awake() {
  if (auto* button = EngineUpgradeButton.Get()) {
    engineClicked_ = button->onClick.Connect(::Engine::Bind(this, &CarStatsView::EngineUpgradeClicked));
  }
  if (auto* button = BoostUpgradeButton.Get()) {
    boostClicked_ = button->onClick.Connect(::Engine::Bind(this, &CarStatsView::BoostUpgradeClicked));
  }
  // Both buttons get the same label, made once here: the localized word put into the gem template.
  const auto label = ::Velmora::Utility::Format(TopBarWindow::GemsTemplate, LocalizedText(kUpgradeTextKey));
  if (auto* text = engineUpgradeButtonText.Get()) text->SetText(label);
  if (auto* text = boostUpgradeButtonText.Get()) text->SetText(label);
}

void CarStatsView::Start() {
  // A panel already connected through Follow keeps that source; only an unconnected one with
  // followPlayerCar set turns to the player's car.
  if (!followPlayerCar || carChanged_.Connected()) return;
  auto* level = ::Game::Level::IDuelLevel::Instance();
  auto* player = level ? level->Player() : nullptr;
  auto* facade = player ? player->carFacade.Get() : nullptr;
  if (!facade) return;
  Follow(facade->CarChanged);
  // The event tells of later changes, so a car that is already there is shown directly.
  if (auto* car = facade->car.Get()) CarChanged(*car);
}

void CarStatsView::OnDestroy() {
  carChanged_.Disconnect();
  engineClicked_.Disconnect();
  boostClicked_.Disconnect();
  // Killed without the completing argument that RefreshView passes. The flag keeps Kill away from
  // a sequence that was never created.
  if (hasAnimations_) animations_.Kill();
}

void CarStatsView::Follow(::Engine::Event<::Game::Car::CarObject&>& onCarChanged) {
  // Holding this connection also makes a later Start leave the panel to this source.
  carChanged_ = onCarChanged.Connect(::Engine::Bind(this, &CarStatsView::CarChanged));
}

void CarStatsView::CarChanged(::Game::Car::CarObject& car) {
  currentCar_ = &car;
  RefreshView();
}

void CarStatsView::EngineUpgradeClicked() { UpgradeClicked(Side::Engine); }

void CarStatsView::BoostUpgradeClicked() { UpgradeClicked(Side::Boost); }

// The checks run in the order car, level cap, gems, so a click at level 10 neither takes a gem nor
// opens the shop. With 1 gem and engine level 9, the gem is spent, the level rises and the refresh
// hides the button.
void CarStatsView::UpgradeClicked(Side side) {
  auto* car = currentCar_.Get();
  if (!car) return;
  // The button is hidden at the top; a click that still arrives must not take a gem for nothing.
  if ((side == Side::Engine ? car->EngineLevel() : car->BoostLevel()) >= kMaxLevel) return;
  auto* level = ::Game::Level::IDuelLevel::Instance();
  auto* player = level ? level->Player() : nullptr;
  // A missing player is treated like one without gems: the shop opens, if there is one, and
  // nothing is bought.
  if (!player || player->Gems() <= 0) {
    if (auto* shop = FindScreenWindow<IShopScreen>()) shop->Show();
    return;
  }
  player->AddGems(-1);
  if (auto* sounds = SoundsController::Instance()) sounds->Play(upgradeSound);
  if (side == Side::Engine) {
    car->UpdgradeEngineLevel();
    // Must be set before RefreshView, which reads it through Parts to decide whether this side
    // fades.
    upgradedEngine_ = true;
  } else {
    car->UpgradeBoostLevel();
    upgradedBoost_ = true;
  }
  RefreshView();
}

// Takes a snapshot: level and upgraded are values of this moment, so the result must be fetched
// again after a purchase.
CarStatsView::SideParts CarStatsView::Parts(Side side) {
  auto* car = currentCar_.Get();
  if (side == Side::Engine) {
    return {engineLevel, engineChange, engineLevelText, engineLevelChangeText, engineChangeGroup, engineChangeFollower,
            EngineUpgradeButton, car ? car->EngineLevel() : 0, upgradedEngine_};
  }
  return {boostLevel, boostChange, boostLevelText, boostLevelChangeText, boostChangeGroup, boostChangeFollower,
          BoostUpgradeButton, car ? car->BoostLevel() : 0, upgradedBoost_};
}

// The button and both change marks appear and vanish together: shown at level 9, hidden at level
// 10.
void CarStatsView::ShowCanGrow(const SideParts& parts, bool canGrow) {
  SetShown(parts.button.Get(), canGrow);
  SetShown(parts.change.Get(), canGrow);
  SetShown(parts.changeText.Get(), canGrow);
}

void CarStatsView::RefreshView() {
  if (!currentCar_) return;
  // Engine is index 0 and boost index 1; the level texts below rely on this order.
  const SideParts sides[] = {Parts(Side::Engine), Parts(Side::Boost)};
  for (const auto& side : sides) ShowCanGrow(side, side.level < kMaxLevel);

  // The old car's bars end where they were going before the new ones start.
  if (hasAnimations_) animations_.Kill(true);
  animations_ = ::Engine::Sequence::Create();
  hasAnimations_ = true;
  bool first = true;
  for (const auto& side : sides) {
    auto* bar = side.bar.Get();
    if (!bar) continue;
    auto tween = ScaleBar(*bar, side.level, statsChangeDuration);
    // The first tween opens the sequence and later ones join it, so bars and fades run side by
    // side. The flag, not the index, decides, because either bar may be missing.
    if (first) {
      animations_.Append(tween);
    } else {
      animations_.Join(tween);
    }
    first = false;
  }
  std::vector<std::function<void()>> fadeEnds;
  for (const auto& side : sides) {
    // A side that was not bought gets no fade, so a mere change of car moves only the bars.
    if (!side.upgraded) continue;
    // Locks the button while the fade runs, so the same side cannot be bought again in that time.
    if (auto* button = side.button.Get()) button->SetInteractable(false);
    if (auto* follower = side.follower.Get()) follower->SetEnabled(false);
    auto* group = side.group.Get();
    if (!group) continue;
    ::Engine::Ref<::Engine::CanvasGroup> fading = group;
    auto fade = ::Engine::Tween::To([fading] { return fading ? fading->alpha : 0.0f; },
                                    [fading](float alpha) {
                                      if (auto* shown = fading.Get()) shown->alpha = alpha;
                                    },
                                    0.0f, statsChangeDuration);
    // Reached with first still true when neither bar is set; the fade then opens the sequence
    // itself.
    if (first) {
      animations_.Append(fade);
    } else {
      animations_.Join(fade);
    }
    first = false;
    // Undoes the fade's set-up once the sequence completes: the button works again and the marks
    // are opaque for the next purchase. StepToTarget brings the follower up to its target after
    // the time it was off.
    fadeEnds.push_back([fading, button = side.button, follower = side.follower] {
      if (auto* pressed = button.Get()) pressed->SetInteractable(true);
      if (auto* shown = fading.Get()) shown->alpha = 1.0f;
      if (auto* moving = follower.Get()) {
        moving->SetEnabled(true);
        moving->StepToTarget();
      }
    });
  }
  if (!fadeEnds.empty()) {
    // The list moves into the callback because it must outlive this call.
    animations_.OnComplete([fadeEnds = std::move(fadeEnds)] {
      for (const auto& end : fadeEnds) end();
    });
  }
  animations_.SetTarget(*this);

  // The number jumps to the new level at once, while the bar takes statsChangeDuration to reach
  // it.
  if (auto* text = engineLevelText.Get()) text->SetText(LevelText(sides[0].level));
  if (auto* text = boostLevelText.Get()) text->SetText(LevelText(sides[1].level));
  // Cleared last, so the next refresh, perhaps for another car, does not fade again for this
  // purchase.
  upgradedEngine_ = false;
  upgradedBoost_ = false;
}

}  // namespace Game::Screens
