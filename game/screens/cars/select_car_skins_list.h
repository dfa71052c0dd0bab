#pragma once

#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"
#include "game/foundation/pools/node_pool.h"
#include "game/screens/cars/select_car_skin_item.h"

namespace Engine {
class Transform;
}

namespace Game::Car {
class CarObject;
struct CarSkin;
}  // namespace Game::Car

namespace Game::Screens {

// A page of the garage screen: every skin of the catalogue with the special and the default skin,
// each with its preview and its one button. A chosen skin goes on the player's car at once.
class SelectCarSkinsList : public ::Engine::Behaviour {
 public:
  // Scene values.
  ::Engine::Ref<::Engine::Transform> content;

  const std::vector<std::shared_ptr<Car::CarSkin>>& sortedSkins() const { return sortedSkins_; }
  const ::Utils::NodePool<SelectCarSkinItem>& pool() const { return pool_; }
  bool IsInited() const { return inited_; }

  void Init();
  void SortSkinsByPriceAsc();
  void DisplayItems();
  void OnCarChanged(Car::CarObject& car);
  void RefreshItems();
  void OnSelected(SelectCarSkinItem& item);
  void OnBought(SelectCarSkinItem& item);
  void OnBoughtByAd(SelectCarSkinItem& item);

 protected:
  void Start() override;

 private:
  void OnMapAndOpponentSelected();
  void ApplySkin(SelectCarSkinItem& item);

  ::Utils::NodePool<SelectCarSkinItem> pool_;
  std::vector<std::shared_ptr<Car::CarSkin>> sortedSkins_;
  ::Engine::Connection levelReady_;
  ::Engine::Connection carChanged_;
  std::vector<::Engine::Connection> itemEvents_;
  bool inited_ = false;
  bool displayed_ = false;
};

}  // namespace Game::Screens
