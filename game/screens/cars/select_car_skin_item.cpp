/*
 * Drives one pooled skin entry from its skin and the current player. Set stores the skin, draws
 * its preview and lets SetUpButton pick one button state, and each state but the selected one
 * attaches a click action. Select, Buy and a finished video raise an event with this entry; the
 * subscriber makes the actual change, and Buy relies on it being done when Raise returns. Init has
 * to run before Set, because it finds the button that the states drive. Skin, player, car model
 * and scene references can each be null.
 */
#include "game/screens/cars/select_car_skin_item.h"

#include "engine/scene/ref_remap.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/texture_image.h"
#include "framework/core/core.h"
#include "framework/localization/i_localization_service.h"
#include "game/duel/car/car_facade.h"
#include "game/duel/car/car_object.h"
#include "game/duel/car/car_skin.h"
#include "game/duel/level/duel_level.h"
#include "game/duel/match/versus_manager.h"
#include "game/duel/player/player_facade.h"
#include "game/foundation/analytics/event_sender.h"
#include "game/foundation/haptics/vibrations.h"
#include "game/foundation/remote/remote_config.h"
#include "game/foundation/sounds/sounds_controller.h"
#include "game/screens/common/screen_services.h"
#include "game/screens/seams/later_screens.h"
#include "sdk/ads/rules/ads_config.h"

namespace Game::Screens {

namespace {

// The player's own facade comes first; the match's is asked when the player has none or when it
// holds no car yet. The result is null when neither has a model, so callers have to allow for
// that.
const ::Game::Car::CarObject* PlayerCarModel() {
  auto* level = ::Game::Level::IDuelLevel::Instance();
  if (!level) return nullptr;
  if (auto* player = level->Player()) {
    if (auto* facade = player->carFacade.Get(); facade && facade->car) return facade->car.Get();
  }
  if (auto* versus = level->VersusManager()) {
    if (auto* facade = versus->playerCarFacade.Get(); facade && facade->car) return facade->car.Get();
  }
  return nullptr;
}

::Game::Car::CarSkin::PlayerCar PlayerCar(const ::Game::Player::PlayerFacade& player) {
  return {player.carName(), PlayerCarModel()};
}

void SetActive(const ::Engine::Ref<::Engine::SceneObject>& object, bool active) {
  if (auto* shown = object.Get()) shown->SetActive(active);
}

}  // namespace

void SelectCarSkinItem::Init(ReturningToPool onReturned) {
  // Every value but exactly "FALSE" allows videos, a missing key included.
  const auto remote = ::Game::RemoteConfig::GetRemoteValue(kUnlockByVideoKey);
  canBeUnlockedByAd_ = !(remote && *remote == "FALSE");
  // A clone copies its template's subscribers; the list subscribes each entry itself.
  Bought.Clear();
  Selected.Clear();
  BoughtByAd.Clear();
  NodePoolItem::Init(std::move(onReturned));
  button_ = FirstActiveButton();
}

// The pool sets entries up while they wait, switched off: "active" is each object's own switch
// from the button up to the entry, not the entry's place in the scene, or no entry would ever
// find its button.
::Engine::Button* SelectCarSkinItem::FirstActiveButton() {
  for (auto* candidate : GameObject().GetComponentsInChildren<::Engine::Button>(true)) {
    bool active = true;
    // The climb stops before the entry, so a button two levels down has its own switch and its
    // parent's read, and a button on the entry itself counts as active with no step taken.
    for (auto* at = &candidate->Transform(); at && at != &Transform() && active; at = at->Parent()) {
      active = at->GameObject().ActiveSelf();
    }
    if (active) return candidate;
  }
  return nullptr;
}

// Hands over each Ref member of the entry, button_ included. A Ref added to the class belongs in
// this list too, or a clone's copy of it is never remapped.
void SelectCarSkinItem::RemapReferences(const ::Engine::RefRemap& remap) {
  remap(colorSkinBg);
  remap(textureSkinBg);
  remap(defaultSpecialSkinBg);
  remap(firstColor);
  remap(secondColor);
  remap(carIcon);
  remap(textureImage);
  remap(buttonText);
  remap(adButtonText);
  remap(normalButtonText);
  remap(selectedBg);
  remap(bgCanvasGroup);
  remap(content);
  remap(ButtonImage);
  remap(button_);
}

// A null skin is allowed: the three backgrounds stay hidden and the button is left without an
// action.
void SelectCarSkinItem::Set(std::shared_ptr<Car::CarSkin> skin) {
  skin_ = std::move(skin);
  SetBackground();
  SetUpButton();
}

// For an entry that is already filled, after a change of cash, selection or car. Colour swatches
// and textures depend on the skin alone, so they stay as Set drew them.
void SelectCarSkinItem::Refresh() {
  SetUpButton();
  RefreshBackground();
  if (showPreview && skin_) showPreview(*this, PlayerCarModel());
}

bool SelectCarSkinItem::CanBeUnlockedByAd() const {
  const auto* player = CurrentPlayer();
  // The remote switch only permits videos in general; the skin still decides for the player's
  // current car.
  return canBeUnlockedByAd_ && skin_ && player && skin_->CanBeBoughtByAd(PlayerCar(*player));
}

void SelectCarSkinItem::ShowCarPicture(bool special) {
  SetActive(defaultSpecialSkinBg, true);
  auto* icon = carIcon.Get();
  if (!icon) return;
  const auto* model = PlayerCarModel();
  // A builder's picture replaces the sprite and is called even with a null model, while the sprite
  // below needs one. Both callers have checked skin_ before it is dereferenced here.
  if (showCarPicture) return showCarPicture(*icon, model, *skin_);
  if (!model) return;
  // When no sprite is loaded the icon keeps the picture it had.
  if (auto sprite = ::Engine::Sprite::Load(special ? model->specialIcon() : model->icon())) icon->sprite = std::move(sprite);
}

void SelectCarSkinItem::SetBackground() {
  // All three go off first, since an entry that is filled again may still show the background of
  // another skin type.
  SetActive(colorSkinBg, false);
  SetActive(textureSkinBg, false);
  SetActive(defaultSpecialSkinBg, false);
  if (!skin_) return;
  switch (skin_->type) {
    case Car::CarSkin::Type::Color:
      SetActive(colorSkinBg, true);
      if (auto* swatch = firstColor.Get()) swatch->color = skin_->body1.color;
      if (auto* swatch = secondColor.Get()) swatch->color = skin_->body2.color;
      break;
    case Car::CarSkin::Type::Texture:
      if (auto* image = textureImage.Get()) {
        // The builder's drawing takes the place of the hood texture. Without either, the image
        // keeps its old texture.
        if (showTexture) {
          showTexture(*image, *skin_);
        } else if (!skin_->hood.texture.empty()) {
          image->texture = ::Engine::TextureImage::Load(skin_->hood.texture);
        }
      }
      SetActive(textureSkinBg, true);
      break;
    case Car::CarSkin::Type::Default:
      ShowCarPicture(false);
      break;
    case Car::CarSkin::Type::Special:
      ShowCarPicture(true);
      break;
  }
  if (showPreview) showPreview(*this, PlayerCarModel());
}

void SelectCarSkinItem::RefreshBackground() {
  if (!skin_) return;
  if (skin_->type == Car::CarSkin::Type::Default) ShowCarPicture(false);
  if (skin_->type == Car::CarSkin::Type::Special) ShowCarPicture(true);
}

void SelectCarSkinItem::SetUpButton() {
  // Earlier actions are removed first; otherwise each refresh would add one more and a single
  // press would run them all.
  if (auto* pressed = button_.Get()) pressed->onClick.Clear();
  // The unselected look is the common base, so an entry that loses its selection shrinks back and
  // regains its button image. SetButtonSelected then overrides parts of it.
  SetActive(selectedBg, false);
  if (auto* group = bgCanvasGroup.Get()) group->alpha = 1.0f;
  if (auto* scaled = content.Get()) scaled->SetLocalScale(notFocusedScale);
  SetActive(ButtonImage, true);
  const auto* player = CurrentPlayer();
  // Without a skin or a player the entry keeps this look, its button does nothing and state_ holds
  // its former value.
  if (!skin_ || !player) return;
  const std::int32_t price = skin_->Price(PlayerCar(*player));
  // The first match wins. With a price of 500 and 800 in cash, an owned skin offers selection, not
  // a second sale. With 300 in cash, a skin that is not owned offers a video if one is allowed,
  // else the price in the warning colour and the way to the shop.
  if (player->IsSkinSelected(*skin_)) return SetButtonSelected();
  if (player->IsSkinOwned(*skin_)) return SetButtonReadyToSelect();
  if (player->CanAfford(price)) return SetButtonReadyToBuy(price);
  if (CanBeUnlockedByAd()) return SetButtonVideo();
  SetButtonNotReadyToBuy(price);
}

void SelectCarSkinItem::SetAction(void (SelectCarSkinItem::*action)()) {
  auto* pressed = button_.Get();
  if (!pressed) return;
  // The selected state switches the button off, so each state with an action has to switch it on
  // again.
  pressed->SetInteractable(true);
  ::Engine::Ref<SelectCarSkinItem> self = this;
  // The handler holds a Ref and not a bare pointer, so a press after the entry is gone does
  // nothing.
  pressed->onClick += [self, action] {
    if (auto* item = self.Get()) (item->*action)();
  };
}

void SelectCarSkinItem::SetPrice(std::int32_t price, const ::Engine::Color& color) {
  if (auto* label = buttonText.Get()) {
    std::string text(kCashTemplate);
    // The 3 is the length of the {0} placeholder: a price of 250 puts 250 in front of the sprite
    // tag.
    text.replace(text.find("{0}"), 3, std::to_string(price));
    label->SetText(std::move(text));
    label->color = color;
  }
  SetActive(adButtonText, false);
  SetActive(normalButtonText, true);
}

void SelectCarSkinItem::SetButtonSelected() {
  state_ = ButtonState::Selected;
  if (auto* label = buttonText.Get()) {
    label->SetText(Localized(selectedLocaleKey));
    label->color = normalButtonColor;
  }
  // The skin in use has nothing left to do. The button stays off until a later set-up reaches
  // SetAction.
  if (auto* pressed = button_.Get()) pressed->SetInteractable(false);
  SetActive(adButtonText, false);
  SetActive(normalButtonText, true);
  SetActive(selectedBg, true);
  if (auto* scaled = content.Get()) scaled->SetLocalScale(glm::vec3(1.0f));
  SetActive(ButtonImage, false);
}

void SelectCarSkinItem::SetButtonReadyToSelect() {
  state_ = ButtonState::Owned;
  if (auto* label = buttonText.Get()) {
    label->SetText(Localized(selectLocaleKey));
    label->color = normalButtonColor;
  }
  SetActive(adButtonText, false);
  SetActive(normalButtonText, true);
  SetAction(&SelectCarSkinItem::Select);
}

void SelectCarSkinItem::SetButtonReadyToBuy(std::int32_t price) {
  state_ = ButtonState::Affordable;
  SetPrice(price, normalButtonColor);
  SetAction(&SelectCarSkinItem::Buy);
}

void SelectCarSkinItem::SetButtonVideo() {
  state_ = ButtonState::Video;
  // The video label and the normal label exclude each other; the other four states swap them back.
  SetActive(adButtonText, true);
  SetActive(normalButtonText, false);
  SetAction(&SelectCarSkinItem::WatchAd);
}

void SelectCarSkinItem::SetButtonNotReadyToBuy(std::int32_t price) {
  state_ = ButtonState::TooDear;
  SetPrice(price, notEnoughMoneyColor);
  SetAction(&SelectCarSkinItem::OpenShop);
}

void SelectCarSkinItem::OpenShop() {
  ::Game::Level::Vibrations::PlayButton();
  if (auto* shop = FindScreenWindow<IShopScreen>()) shop->Show();
}

void SelectCarSkinItem::PlayFeedback(const std::string& sound) {
  if (auto* sounds = ::SoundsController::Instance()) sounds->Play(sound);
  ::Game::Level::Vibrations::PlayButton();
}

void SelectCarSkinItem::Select() {
  // The list puts the skin on the car and refreshes its entries, this one included, before the
  // sound plays.
  Selected.Raise(*this);
  PlayFeedback(skinSelectSound);
}

void SelectCarSkinItem::Buy() {
  // The list's handler makes the purchase and applies the skin when it succeeds. This method
  // learns the outcome from the ownership check below, so the event has to come first.
  Bought.Raise(*this);
  auto* player = CurrentPlayer();
  // The purchase is checked: when cash no longer covered the price nothing was bought, so nothing
  // is reported and the player is sent to the shop.
  if (!skin_ || !player || !player->IsSkinOwned(*skin_)) {
    SetUpButton();
    OpenShop();
    return;
  }
  ::Game::Analytics::EventSender::Track(std::string(kBoughtEventPrefix) + player->GetSkinName(*skin_));
  PlayFeedback(skinUnlockSound);
}

void SelectCarSkinItem::WatchAd() {
  ::Engine::Ref<SelectCarSkinItem> self = this;
  // Of the three callbacks only the middle one acts. The video can outlast the entry, so the
  // callback goes through a Ref as well.
  AdsConfig::Instance().ShowVideoAd(
      VideoAdEnum::BuySkin, [] {},
      [self] {
        if (auto* item = self.Get()) item->OnAdSuccess();
      },
      [] {});
}

void SelectCarSkinItem::OnAdSuccess() {
  // The list's handler obtains the skin as a rewarded one and applies it; tracking and sound
  // follow.
  BoughtByAd.Raise(*this);
  if (auto* player = CurrentPlayer(); player && skin_) {
    ::Game::Analytics::EventSender::Track(std::string(kBoughtByAdEventPrefix) + player->GetSkinName(*skin_));
  }
  PlayFeedback(skinUnlockSound);
}

}  // namespace Game::Screens
