#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"
#include "game/duel/car/car_upgrades.h"
#include "game/duel/player/player_data.h"

namespace Game::Car {
class CarFacade;
class CarLoadSetting;
class CarObject;
class VersusManager;
struct CarSkin;
struct RewardInfo;
struct UpgradesEconomyConfig;
}  // namespace Game::Car

namespace Game::Level {
class IDuelLevel;
}

namespace Game::Player {

// The player's saved profile and wallet, and the player's input during a match. The only place
// where cash, gems, the level, the upgrades, the owned cars and skins, the selection and the
// nickname change; every change is saved at once as one record. Disabled outside a match: holding
// the screen (or space) boosts while it is enabled.
class PlayerFacade : public ::Engine::Behaviour {
 public:
  static constexpr std::string_view kSaveKey = "new_player_data";
  // Where an older build kept the record; migrated at load.
  static constexpr std::string_view kOldSaveKey = "player_data";
  static constexpr std::string_view kSpecialSkinPrefix = "Special_";

  // Scene values.
  ::Engine::Ref<Car::CarFacade> carFacade;
  std::shared_ptr<const Car::UpgradesEconomyConfig> upgradesEconomyConfig;
  std::string defaultCar = "Digger";
  std::string playerDefaultNicknameLocaleKey = "player";
  ::Engine::Ref<Car::VersusManager> versus;
  ::Engine::Ref<Level::IDuelLevel> level;

  // The player must lift the finger before boosting again (the tank ran dry).
  bool needToLostInput = false;

  // The new totals.
  ::Engine::Event<std::int32_t> CashChanged;
  ::Engine::Event<std::int32_t> GemsChanged;
  ::Engine::Event<> LevelUped;

  std::int32_t Cash() const { return data_.cash; }
  std::int32_t Gems() const { return data_.gems; }
  std::int32_t unlockedLevel() const { return data_.unlockedLevel; }
  const std::string& nickname() const { return data_.nickname; }
  const std::string& carName() const { return data_.carName; }
  const std::string& selectedSkin() const { return data_.selectedSkin; }
  const std::vector<std::string>& unlockedCars() const { return data_.unlockedCars; }
  const std::vector<std::string>& OwnedSkins() const { return data_.ownedSkins; }
  bool HaveNewCar() const { return data_.haveNewCar; }
  bool HaveNewSkin() const { return data_.haveNewSkin; }
  const PlayerData& Data() const { return data_; }
  // The engine, boost and bonus levels that the profile saves.
  Car::CarUpgrades& Upgrades() const;
  // The localized text of playerDefaultNicknameLocaleKey.
  std::string DefaultNickName() const;
  // As many owned cars as the shop catalogue has.
  bool IsAllCarsUnlocked() const;
  std::int32_t EngineUpgradePrice() const;
  std::int32_t BoostUpgradePrice() const;
  std::int32_t BonusUpgradePrice() const;

  void AddCash(std::int32_t amount);
  void AddGems(std::int32_t amount);
  bool CanAfford(std::int32_t price) const { return data_.cash >= price; }
  // Unless paid by a video, nothing happens without the price in cash.
  void BuyEngine(bool forAdWatched);
  void BuyBoost(bool forAdWatched);
  void BuyBonus(bool forAdWatched);
  // The fight was won: one level more, the level's current opponent completed and saved.
  void LevelUp();
  // Validation is the caller's.
  void SetNickname(std::string_view text);
  // The player car's model was swapped to this car.
  void ChangeCar(std::string_view uniqueName);
  void AddCar(std::string_view uniqueName);
  void AddCar(const Car::CarLoadSetting& setting);
  // By the model object's name; nothing calls it.
  void AddCar(const Car::CarObject& car);
  bool IsCarOwned(std::string_view uniqueName) const;
  bool IsCarOwned(const Car::CarLoadSetting& setting) const;
  // The skin object's name, or "Special_" + the selected car for a Special skin.
  std::string GetSkinName(const Car::CarSkin& skin) const;
  static std::string GetSpecialSkinName(std::string_view carName);
  void ChangeSkin(const Car::CarSkin& skin);
  void ChangeSkin(std::string_view skinName);
  // An owned skin costs nothing and changes nothing; unless paid by a video, nothing happens
  // without its price in cash.
  void BuySkin(const Car::CarSkin& skin, bool forAdWatched);
  void UnlockSpecialSkin(const Car::CarLoadSetting& setting);
  bool IsSkinOwned(const Car::CarSkin& skin) const;
  bool IsSkinOwned(std::string_view skinName) const;
  bool IsSpecialSkinUnlocked(std::string_view carName) const;
  bool IsSkinSelected(const Car::CarSkin& skin) const;
  // The garage showed the car and skin lists: the new-car and new-skin flags are cleared.
  void CarsAndSkinsShowed();

  // Input on for a match, off again.
  void Play() { SetEnabled(true); }
  void Restore() { SetEnabled(false); }
  // The tank ran dry.
  void OnBoostEmpty();

  void SaveGame();
  void LoadSave();
  // The developer panel's shortcuts: the lists change in memory only and are saved with the next
  // change that saves the profile.
  void ReplaceUnlockedCars(std::vector<std::string> cars) { data_.unlockedCars = std::move(cars); }
  void ReplaceOwnedSkins(std::vector<std::string> skins) { data_.ownedSkins = std::move(skins); }

 protected:
  // Disables itself, loads the profile, settles the default skin and follows the garage.
  void Awake() override;
  // While enabled: holding the screen (or space) boosts the player's car.
  void Update() override;

 private:
  void MigrateOldSave();
  void StartNewProfile();
  void SettleLoadedProfile();
  void AddDefaultSkin();
  void BuyUpgrade(std::int32_t& upgradeLevel, std::int32_t price, bool forAdWatched);
  // The scene's level: the field when set, else the level found in the scene.
  Level::IDuelLevel* LevelView() const;
  // The scene's match: the field when set, else the level's.
  Car::VersusManager* Match() const;
  void OnMatchCompleted(const Car::RewardInfo& reward);
  const Car::UpgradesEconomyConfig& Economy() const;

  PlayerData data_;
  // The upgrade levels the profile holds until the player's car carries them.
  mutable Car::CarUpgrades upgrades_;
  ::Engine::Connection matchCompleted_;
  ::Engine::Connection boostEmpty_;
  ::Engine::Connection carsAndSkinsShowed_;
};

}  // namespace Game::Player
