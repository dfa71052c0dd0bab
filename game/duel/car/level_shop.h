#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/event.h"
#include "engine/resources/config_assets.h"
#include "engine/scene/behaviour.h"
#include "framework/firebase/remote_config_table.h"
#include "game/screens/shop/shop_data.h"

namespace Game::Car {
class CarLoadSetting;
struct CarSkin;
}  // namespace Game::Car

namespace Utils::UI {
class Window;
}


namespace Game::Shop {

struct BuyItem;
struct SpecialOffer;

// The shop's catalogue: every car of the game in catalogue order, the skins sold in the garage, the
// shop window's items and three tiers of special offers, of which one is current for a while and
// pops up over the main menu now and then.
class LevelShop : public ::Engine::Behaviour {
 public:
  using Duration = std::chrono::system_clock::duration;
  using OfferList = std::vector<std::shared_ptr<SpecialOffer>>;

  static constexpr std::string_view kCatalogueResource = "Cars/Catalogue";
  static constexpr std::string_view kShopDataKey = "shop_data";
  static constexpr std::string_view kRefreshCooldownKey = "special_offer_refresh_cooldown";
  static constexpr std::string_view kTimeFromLaunchKey = "special_offer_time_from_launch_show";
  static constexpr std::string_view kTimeBetweenKey = "special_offer_time_between_show";
  static constexpr int kTierCount = 3;
  static constexpr auto kInterstitialMargin = std::chrono::seconds(3);

  // The shipped list of the catalogue's assets, by packaged-resource path.
  struct Catalogue {
    std::vector<std::string> cars;
    std::vector<std::string> skins;
  };

  // Fills both lists from a catalogue asset. An entry whose asset is missing, or a car without a
  // unique name or model path, is left out with a warning: the rest of the shop still works.
  void LoadCatalogue(std::string_view resourcePath = kCatalogueResource);

  // The first car with that unique name, or null.
  std::shared_ptr<Car::CarLoadSetting> FindCar(std::string_view uniqueName) const;
  // The first skin with that object name, or null.
  std::shared_ptr<Car::CarSkin> FindSkin(std::string_view name) const;

  // The offer rotation, each step after the expiry check.
  std::shared_ptr<SpecialOffer> GetCurrentOffer();
  Duration OfferRefreshLeftTime();
  Duration UpdateLeftTime();
  void RefreshOffer();
  void HigherOfferTier();
  const OfferList& GetCurrentTier() const;
  void SaveData();
  void LoadData();
  void ApplyRemoteConfig();
  bool IsInterstitialBlockingOfferShow() const;
  // The offer popup rule, run each time the main window is fully shown.
  void OnMainWindowShown(::Utils::UI::Window& window);

  std::vector<std::shared_ptr<Car::CarLoadSetting>> carsLoadSettings;
  std::vector<std::shared_ptr<Car::CarSkin>> shopSkins;
  std::vector<std::shared_ptr<BuyItem>> premiumItems;
  OfferList specialOffersTier1;
  OfferList specialOffersTier2;
  OfferList specialOffersTier3;
  std::int32_t refreshCooldownInHours = 24;
  float timeFromLaunchToShowOffer = 400.0f;
  float timeBetweenOfferShow = 300.0f;
  ::Engine::Clock::WallTime lastOfferWindowShowedTime{};
  bool wasShownInThisSession = false;
  std::optional<ShopData> data;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  bool SellsOffers() const;
  void ApplyRemoteWhenReady();
  void OnRemoteConfigReady(const ::Velmora::Firebase::RemoteConfigTable& values);
  void StopWaitingForRemote();
  void ApplyPremiumItemsRemoteConfig();
  void StartNewRotation();
  void NextExpiry();

  ::Engine::Connection mainWindowShown_;
  bool waitingForRemote_ = false;
};

ENGINE_CONFIG_FIELDS(LevelShop::Catalogue, cars, skins)

}  // namespace Game::Shop
