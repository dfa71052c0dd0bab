#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "game/foundation/pools/node_pool_item.h"

namespace Engine {
class Button;
class CanvasGroup;
class Image;
class RawImage;
class SceneObject;
class Text;
class Transform;
}  // namespace Engine

namespace Game::Car {
class CarObject;
struct CarSkin;
}  // namespace Game::Car

namespace Game::Screens {

// One skin of the garage's skin list: its preview and one button that selects it, buys it for cash,
// unlocks it with a rewarded video, or opens the shop when cash is short.
class SelectCarSkinItem : public ::Utils::NodePoolItem {
 public:
  static constexpr std::string_view kCashTemplate = "{0}<sprite=0>";
  static constexpr std::string_view kUnlockByVideoKey = "can_buy_skin_by_rewarded_video";
  static constexpr std::string_view kBoughtEventPrefix = "skin_bought_";
  static constexpr std::string_view kBoughtByAdEventPrefix = "skin_bought_by_ad_";

  // What the button does now, the first that applies.
  enum class ButtonState { Selected, Owned, Affordable, Video, TooDear };
  // Draws a preview the builder makes: the car's own look (Default, Special) or a texture skin.
  using CarPicture = std::function<void(::Engine::Image&, const Car::CarObject*, const Car::CarSkin&)>;
  using TexturePicture = std::function<void(::Engine::RawImage&, const Car::CarSkin&)>;

  // Scene values.
  std::string selectedLocaleKey = "selected";
  std::string selectLocaleKey = "select";
  ::Engine::Ref<::Engine::SceneObject> colorSkinBg;
  ::Engine::Ref<::Engine::SceneObject> textureSkinBg;
  ::Engine::Ref<::Engine::SceneObject> defaultSpecialSkinBg;
  ::Engine::Ref<::Engine::Image> firstColor;
  ::Engine::Ref<::Engine::Image> secondColor;
  ::Engine::Ref<::Engine::Image> carIcon;
  ::Engine::Ref<::Engine::RawImage> textureImage;
  ::Engine::Ref<::Engine::Text> buttonText;
  ::Engine::Color normalButtonColor = ::Engine::Color::White();
  ::Engine::Color notEnoughMoneyColor{1.0f, 0.3f, 0.3f, 1.0f};
  ::Engine::Ref<::Engine::SceneObject> adButtonText;
  ::Engine::Ref<::Engine::SceneObject> normalButtonText;
  ::Engine::Ref<::Engine::SceneObject> selectedBg;
  ::Engine::Ref<::Engine::CanvasGroup> bgCanvasGroup;
  ::Engine::Ref<::Engine::Transform> content;
  ::Engine::Ref<::Engine::SceneObject> ButtonImage;
  glm::vec3 notFocusedScale{0.8f, 0.8f, 0.8f};
  std::string skinUnlockSound = "MapUnlock";
  std::string skinSelectSound = "CarUnlock";
  CarPicture showCarPicture;
  TexturePicture showTexture;
  // The builder's picture of the player's car in this skin, drawn after the preview above on every
  // set-up and refresh, so that it follows a car change whatever the skin's type.
  std::function<void(SelectCarSkinItem&, const Car::CarObject*)> showPreview;

  ::Engine::Event<SelectCarSkinItem&> Bought;
  ::Engine::Event<SelectCarSkinItem&> Selected;
  ::Engine::Event<SelectCarSkinItem&> BoughtByAd;

  const std::shared_ptr<Car::CarSkin>& Skin() const { return skin_; }
  ::Engine::Button* button() const { return button_.Get(); }
  bool canBeUnlockedByAd() const { return canBeUnlockedByAd_; }
  ButtonState buttonState() const { return state_; }

  // Reads the remote switch once, then takes its transform, its first active button and the level.
  void Init(ReturningToPool onReturned) override;
  void Set(std::shared_ptr<Car::CarSkin> skin);
  void Refresh();
  void SetBackground();
  // Only the Default and Special previews, which follow the player's car.
  void RefreshBackground();
  void SetUpButton();
  bool CanBeUnlockedByAd() const;

  // The button's actions.
  void Select();
  void Buy();
  void WatchAd();
  void OnAdSuccess();

 protected:
  void RemapReferences(const ::Engine::RefRemap& remap) override;

 private:
  ::Engine::Button* FirstActiveButton();
  void SetButtonSelected();
  void SetButtonReadyToSelect();
  void SetButtonReadyToBuy(std::int32_t price);
  void SetButtonNotReadyToBuy(std::int32_t price);
  void SetButtonVideo();
  void SetPrice(std::int32_t price, const ::Engine::Color& color);
  void SetAction(void (SelectCarSkinItem::*action)());
  void OpenShop();
  void PlayFeedback(const std::string& sound);
  void ShowCarPicture(bool special);

  ::Engine::Ref<::Engine::Button> button_;
  std::shared_ptr<Car::CarSkin> skin_;
  bool canBeUnlockedByAd_ = true;
  ButtonState state_ = ButtonState::TooDear;
};

}  // namespace Game::Screens
