#pragma once

#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "game/foundation/pools/node_pool_item.h"

namespace Engine {
class Button;
class Graphic;
class Image;
class RectTransform;
class Sprite;
class Text;
class Transform;
}  // namespace Engine

namespace Game::Car {
class CarLoadSetting;
}

namespace Utils {
class Transition;
}

namespace Game::Screens {

// One car of the garage's list: owned, locked or selected, with a "try for a video" control on a
// locked car that the game offered for a video.
class SelectCarWindowItem : public ::Utils::NodePoolItem {
 public:
  using Callback = std::function<void(SelectCarWindowItem&)>;

  struct SetData {
    std::shared_ptr<Car::CarLoadSetting> car;
    bool isUnlocked = false;
    Callback onClicked;
    Callback onGot;
    Callback onTried;
  };

  // Scene values.
  // The car's picture: its icon sprite when an image, or what showCarPicture puts there; tinted
  // black while the car is locked.
  ::Engine::Ref<::Engine::Graphic> carImage;
  ::Engine::Ref<::Engine::Button> button;
  ::Engine::Ref<::Engine::Button> tryButton;
  float unlockDuration = 1.0f;
  std::shared_ptr<const ::Engine::Sprite> ownedBgSprite;
  std::shared_ptr<const ::Engine::Sprite> lockedBgSprite;
  std::shared_ptr<const ::Engine::Sprite> selectedBgSprite;
  std::string ownedLocaleKey = "owned";
  std::string lockedLocaleKey = "locked";
  std::string selectedLocaleKey = "selected";
  ::Engine::Color ownedTextColor{0.0f, 1.0f, 0.0f, 1.0f};
  ::Engine::Color lockedTextColor{0.5f, 0.5f, 0.5f, 1.0f};
  ::Engine::Color selectedTextColor{1.0f, 0.9215686f, 0.01568628f, 1.0f};
  ::Engine::Ref<::Engine::Image> backgroundImage;
  ::Engine::Ref<::Engine::Text> text;
  ::Engine::Ref<::Engine::Transform> content;
  glm::vec3 notFocusedScale{0.8f, 0.8f, 0.8f};
  // Shows a car's picture on carImage in place of its catalogue icon (the builder's preview); the
  // icon sprite is loaded when unset.
  std::function<void(::Engine::Graphic&, const Car::CarLoadSetting&)> showCarPicture;

  const std::shared_ptr<Car::CarLoadSetting>& currentCar() const { return currentCar_; }
  ::Engine::RectTransform* rectTransform() const { return rectTransform_.Get(); }
  bool IsUnlocked() const { return isUnlocked_; }
  bool IsSelected() const { return isSelected_; }
  void SetIsSelected(bool selected);

  void Init(ReturningToPool onReturned) override;
  void Set(SetData data);
  void Lock();
  void Unlock(bool skipAnim);
  void UnlockCompleted();
  void UpdateBackground();
  void OnClick();
  // The try control's action: a rewarded video for the car.
  void Try();
  void OnTrySuccess();
  // The get control's action: the car without a video.
  void Get();

 protected:
  void OnDestroy() override;
  void RemapReferences(const ::Engine::RefRemap& remap) override;

 private:
  void StopUnlock();

  ::Engine::Ref<::Engine::RectTransform> rectTransform_;
  std::shared_ptr<Car::CarLoadSetting> currentCar_;
  Callback clicked_;
  Callback got_;
  Callback tried_;
  bool isUnlocked_ = false;
  bool isSelected_ = false;
  std::shared_ptr<::Utils::Transition> unlock_;
};

}  // namespace Game::Screens
