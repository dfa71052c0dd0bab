/*
 * Runs one entry of a car list, which shows a car as locked, owned or selected and reports clicks
 * and offers through the callbacks it was given. Set starts the entry on a car and ends in Lock or
 * Unlock; these and SetIsSelected redraw through UpdateBackground, which works the look out anew
 * from the flags and the car. Deferred callbacks hold a Ref and check it, since the entry may be
 * gone when they run.
 */
#include "game/screens/cars/select_car_window_item.h"

#include "engine/scene/ref_remap.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "framework/core/core.h"
#include "framework/localization/i_localization_service.h"
#include "game/duel/car/car_load_setting.h"
#include "game/foundation/transitions/transitions_manager.h"
#include "game/screens/common/screen_services.h"
#include "sdk/ads/rules/ads_config.h"

namespace Game::Screens {

void SelectCarWindowItem::Init(ReturningToPool onReturned) {
  NodePoolItem::Init(std::move(onReturned));
  rectTransform_ = GameObject().GetComponent<::Engine::RectTransform>();
  auto* pressed = button.Get();
  if (!pressed) return;
  // A clone starts with its template's listeners, which would act on the template: the entry's
  // button acts only through the entry itself.
  pressed->onClick.Clear();
  ::Engine::Ref<SelectCarWindowItem> self = this;
  pressed->onClick += [self] {
    if (auto* item = self.Get()) item->OnClick();
  };
}

void SelectCarWindowItem::OnDestroy() {
  StopUnlock();
  NodePoolItem::OnDestroy();
}

// Lists each Ref to a scene object, so that a clone points at its own parts; a new field of this
// kind has to be added here.
void SelectCarWindowItem::RemapReferences(const ::Engine::RefRemap& remap) {
  remap(carImage);
  remap(button);
  remap(tryButton);
  remap(backgroundImage);
  remap(text);
  remap(content);
  remap(rectTransform_);
}

void SelectCarWindowItem::Set(SetData data) {
  // An unlock still running for the previous car would otherwise finish later and make the button
  // clickable for a locked one.
  StopUnlock();
  currentCar_ = std::move(data.car);
  if (auto* image = carImage.Get(); image && currentCar_) {
    if (showCarPicture) {
      showCarPicture(*image, *currentCar_);
    } else if (auto* icon = dynamic_cast<::Engine::Image*>(image)) {
      if (auto sprite = ::Engine::Sprite::Load(currentCar_->icon)) icon->sprite = std::move(sprite);
    }
  }
  isUnlocked_ = data.isUnlocked;
  clicked_ = std::move(data.onClicked);
  got_ = std::move(data.onGot);
  tried_ = std::move(data.onTried);
  if (isUnlocked_) {
    Unlock(true);
  } else {
    Lock();
  }
}

void SelectCarWindowItem::SetIsSelected(bool selected) {
  isSelected_ = selected;
  UpdateBackground();
}

void SelectCarWindowItem::Lock() {
  StopUnlock();
  UpdateBackground();
  isUnlocked_ = false;
  if (auto* pressed = button.Get()) pressed->SetInteractable(false);
}

// The flag changes at once, but the look and the button wait for the transition to end, so
// IsUnlocked() is already true while the button may not respond yet. Without a transitions manager
// the unlock completes within this call.
void SelectCarWindowItem::Unlock(bool skipAnim) {
  isUnlocked_ = true;
  auto* transitions = ::Utils::TransitionsManager::Instance();
  if (skipAnim || !transitions) {
    UnlockCompleted();
    return;
  }
  StopUnlock();
  ::Engine::Ref<SelectCarWindowItem> self = this;
  unlock_ = transitions->StartTransition(unlockDuration, [](float) {}, [self] {
    if (auto* item = self.Get()) {
      // Dropped first, so a later StopUnlock does not stop a transition that has already ended.
      item->unlock_.reset();
      item->UnlockCompleted();
    }
  });
}

void SelectCarWindowItem::StopUnlock() {
  if (!unlock_) return;
  if (auto* transitions = ::Utils::TransitionsManager::Instance()) transitions->StopTransition(unlock_);
  unlock_.reset();
}

void SelectCarWindowItem::UnlockCompleted() {
  UpdateBackground();
  if (auto* pressed = button.Get()) pressed->SetInteractable(true);
}

// Selected wins over owned, and owned over locked. With the default values, a locked, unselected
// car offered for a video gets the try control, grey text, the 0.8 scale and a black picture; an
// owned one keeps the 0.8 scale but shows its picture untinted.
void SelectCarWindowItem::UpdateBackground() {
  const bool offeredForVideo = !isUnlocked_ && currentCar_ && currentCar_->CanBeUnlockedByVideo();
  if (auto* tryControl = tryButton.Get()) tryControl->GameObject().SetActive(offeredForVideo);
  const std::string* key = &lockedLocaleKey;
  ::Engine::Color color = lockedTextColor;
  std::shared_ptr<const ::Engine::Sprite> background = lockedBgSprite;
  glm::vec3 scale = notFocusedScale;
  ::Engine::Color picture = ::Engine::Color::Black();
  if (isSelected_) {
    key = &selectedLocaleKey;
    color = selectedTextColor;
    background = selectedBgSprite;
    scale = glm::vec3(1.0f);
    picture = ::Engine::Color::White();
  } else if (isUnlocked_) {
    key = &ownedLocaleKey;
    color = ownedTextColor;
    background = ownedBgSprite;
    picture = ::Engine::Color::White();
  }
  if (auto* label = text.Get()) {
    label->SetText(Localized(*key));
    label->color = color;
  }
  if (auto* image = backgroundImage.Get(); image && background) image->sprite = background;
  if (auto* scaled = content.Get()) scaled->SetLocalScale(scale);
  if (auto* image = carImage.Get()) image->color = picture;
}

void SelectCarWindowItem::OnClick() {
  if (clicked_) clicked_(*this);
}

void SelectCarWindowItem::Try() {
  ::Engine::Ref<SelectCarWindowItem> self = this;
  AdsConfig::Instance().ShowVideoAd(
      VideoAdEnum::TryCar, [] {},
      [self] {
        if (auto* item = self.Get()) item->OnTrySuccess();
      },
      [] {});
}

// Hides the control directly; a later UpdateBackground shows it again if the car is still locked
// and offered.
void SelectCarWindowItem::OnTrySuccess() {
  if (auto* tryControl = tryButton.Get()) tryControl->GameObject().SetActive(false);
  if (tried_) tried_(*this);
}

void SelectCarWindowItem::Get() {
  if (got_) got_(*this);
}

}  // namespace Game::Screens
