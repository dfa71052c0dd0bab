/*
 * Loads the player's profile, applies purchases, rewards and selections to it, and turns pointer
 * input into the car's boost. A change goes to data_ first, then SaveGame gathers the upgrade
 * levels and writes the whole record, and only then are events raised. The upgrade levels are the
 * exception: their live values sit behind Upgrades(), and data_ holds a copy that is refreshed on
 * each save. Awake therefore finds the car before it loads, so that loaded levels land on it.
 */
#include "game/duel/player/player_facade.h"

#include <algorithm>

#include "engine/core/console.h"
#include "framework/core/core.h"
#include "framework/localization/i_localization_service.h"
#include "game/duel/car/car_config.h"
#include "game/duel/car/car_facade.h"
#include "game/duel/car/car_load_setting.h"
#include "game/duel/car/car_object.h"
#include "game/duel/car/car_skin.h"
#include "game/duel/car/damaged_record.h"
#include "game/duel/car/level_shop.h"
#include "game/duel/car/upgrades_economy_config.h"
#include "game/duel/level/duel_level.h"
#include "game/duel/match/versus_manager.h"
#include "game/duel/player/pointer_input.h"
#include "game/duel/seams/game_screens.h"
#include "game/foundation/data/user_data_manager.h"

namespace Game::Player {

namespace {

// Cash and gems add as the game's 32-bit integers do.
std::int32_t Add32(std::int32_t a, std::int32_t b) {
  // Unsigned addition wraps where signed overflow would be undefined: 2147483647 + 1 gives
  // -2147483648. Spending passes a negated price through the same path.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

bool Contains(const std::vector<std::string>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

// Hands out a reference to one of two stores, and nothing is copied between them when carFacade
// becomes set. Ask again after such a change instead of keeping the reference.
Car::CarUpgrades& PlayerFacade::Upgrades() const {
  // While the game runs the levels live on the player's car; the profile holds them only until the
  // car is there.
  if (auto* car = carFacade.Get()) return car->upgrades;
  return upgrades_;
}

std::string PlayerFacade::DefaultNickName() const {
  auto localization = ::Velmora::Core::Localization();
  // Without a localization service the key itself serves as the name.
  if (!localization) return playerDefaultNicknameLocaleKey;
  return localization->GetString(playerDefaultNicknameLocaleKey);
}

bool PlayerFacade::IsAllCarsUnlocked() const {
  auto* view = LevelView();
  auto* shop = view != nullptr ? view->Shop() : nullptr;
  if (shop == nullptr) return false;
  // Compares counts, not names, so it relies on the owned list having no duplicates; AddCar
  // refuses a name that is already there.
  return data_.unlockedCars.size() == shop->carsLoadSettings.size();
}

std::int32_t PlayerFacade::EngineUpgradePrice() const { return Economy().engine.GetPrice(Upgrades().engine); }
std::int32_t PlayerFacade::BoostUpgradePrice() const { return Economy().boost.GetPrice(Upgrades().boost); }
std::int32_t PlayerFacade::BonusUpgradePrice() const { return Economy().bonus.GetPrice(Upgrades().bonus); }

void PlayerFacade::AddCash(std::int32_t amount) {
  data_.cash = Add32(data_.cash, amount);
  // Saved before the event, so a handler that reads the store finds the same total it was given.
  SaveGame();
  CashChanged.Raise(data_.cash);
}

void PlayerFacade::AddGems(std::int32_t amount) {
  data_.gems = Add32(data_.gems, amount);
  SaveGame();
  GemsChanged.Raise(data_.gems);
}

// The level is passed by reference and raised in place, while the price is a value worked out from
// the level before the raise.
void PlayerFacade::BuyEngine(bool forAdWatched) { BuyUpgrade(Upgrades().engine, EngineUpgradePrice(), forAdWatched); }
void PlayerFacade::BuyBoost(bool forAdWatched) { BuyUpgrade(Upgrades().boost, BoostUpgradePrice(), forAdWatched); }
void PlayerFacade::BuyBonus(bool forAdWatched) { BuyUpgrade(Upgrades().bonus, BonusUpgradePrice(), forAdWatched); }

void PlayerFacade::BuyUpgrade(std::int32_t& upgradeLevel, std::int32_t price, bool forAdWatched) {
  if (!forAdWatched) {
    // Cash equal to the price is enough. With 500 cash and a price of 200, 300 remains and the
    // level goes up by one; with 199 nothing changes and no event is raised.
    if (data_.cash < price) return;
    data_.cash = Add32(data_.cash, -price);
  }
  // Must come before SaveGame, which copies the levels into the record.
  ++upgradeLevel;
  SaveGame();
  // Raised after a free upgrade too: the menus refresh their prices from it.
  CashChanged.Raise(data_.cash);
}

void PlayerFacade::LevelUp() {
  ++data_.unlockedLevel;
  // The win is already counted when the opponent is completed, and it counts even without a level.
  // The event comes last, when both changes are made and the profile is saved.
  if (auto* view = LevelView()) view->CompleteCurrentOpponent();
  SaveGame();
  LevelUped.Raise();
}

void PlayerFacade::SetNickname(std::string_view text) {
  data_.nickname = std::string(text);
  SaveGame();
}

void PlayerFacade::ChangeCar(std::string_view uniqueName) {
  data_.carName = std::string(uniqueName);
  SaveGame();
}

void PlayerFacade::AddCar(std::string_view uniqueName) {
  // A repeat neither lengthens the list nor raises the new-car flag again.
  if (IsCarOwned(uniqueName)) return;
  data_.unlockedCars.emplace_back(uniqueName);
  data_.haveNewCar = true;
  SaveGame();
}

void PlayerFacade::AddCar(const Car::CarLoadSetting& setting) { AddCar(setting.uniqueName); }
void PlayerFacade::AddCar(const Car::CarObject& car) { AddCar(car.GameObject().Name()); }

bool PlayerFacade::IsCarOwned(std::string_view uniqueName) const { return Contains(data_.unlockedCars, uniqueName); }
bool PlayerFacade::IsCarOwned(const Car::CarLoadSetting& setting) const { return IsCarOwned(setting.uniqueName); }

// The answer for a special skin depends on the selected car, so ownership and selection checks
// made with a CarSkin can change after ChangeCar.
std::string PlayerFacade::GetSkinName(const Car::CarSkin& skin) const { return skin.SkinName(data_.carName); }

std::string PlayerFacade::GetSpecialSkinName(std::string_view carName) {
  // The car "Digger" gives "Special_Digger".
  return std::string(kSpecialSkinPrefix) + std::string(carName);
}

void PlayerFacade::ChangeSkin(const Car::CarSkin& skin) { ChangeSkin(GetSkinName(skin)); }

void PlayerFacade::ChangeSkin(std::string_view skinName) {
  data_.selectedSkin = std::string(skinName);
  SaveGame();
}

void PlayerFacade::BuySkin(const Car::CarSkin& skin, bool forAdWatched) {
  const std::string name = GetSkinName(skin);
  if (IsSkinOwned(name)) return;
  if (!forAdWatched) {
    // The price the garage shows: a special skin's is the current model's.
    const auto* facade = carFacade.Get();
    // Without a player car the price is asked with a null model.
    const std::int32_t price = skin.Price({data_.carName, facade ? facade->car.Get() : nullptr});
    if (data_.cash < price) return;
    data_.cash = Add32(data_.cash, -price);
  }
  data_.ownedSkins.push_back(name);
  data_.haveNewSkin = true;
  SaveGame();
  CashChanged.Raise(data_.cash);
}

void PlayerFacade::UnlockSpecialSkin(const Car::CarLoadSetting& setting) {
  const std::string name = GetSpecialSkinName(setting.uniqueName);
  if (IsSkinOwned(name)) return;
  data_.ownedSkins.push_back(name);
  data_.haveNewSkin = true;
  SaveGame();
  // Nothing was spent, so listeners receive an unchanged total.
  CashChanged.Raise(data_.cash);
}

bool PlayerFacade::IsSkinOwned(const Car::CarSkin& skin) const { return IsSkinOwned(GetSkinName(skin)); }
bool PlayerFacade::IsSkinOwned(std::string_view skinName) const { return Contains(data_.ownedSkins, skinName); }

bool PlayerFacade::IsSpecialSkinUnlocked(std::string_view carName) const {
  return IsSkinOwned(GetSpecialSkinName(carName));
}

bool PlayerFacade::IsSkinSelected(const Car::CarSkin& skin) const { return GetSkinName(skin) == data_.selectedSkin; }

void PlayerFacade::CarsAndSkinsShowed() {
  // Leaves early so that showing the lists again does not write the profile each time.
  if (!data_.haveNewCar && !data_.haveNewSkin) return;
  data_.haveNewCar = false;
  data_.haveNewSkin = false;
  SaveGame();
}

void PlayerFacade::OnBoostEmpty() { needToLostInput = true; }

void PlayerFacade::SaveGame() {
  // The live levels overwrite the ones in data_, so a level written only to data_ would be lost
  // here. The boost level is stored under tiresLevel.
  const auto& upgrades = Upgrades();
  data_.engineLevel = upgrades.engine;
  data_.tiresLevel = upgrades.boost;
  data_.bonusLevel = upgrades.bonus;
  UserDataManager::Instance().Save(kSaveKey, data_.Serialize());
}

void PlayerFacade::LoadSave() {
  // Runs first so that a moved record is read by the normal path below. An empty string counts as
  // no record.
  MigrateOldSave();
  const std::string text = UserDataManager::Instance().LoadString(kSaveKey, "");
  if (text.empty()) {
    StartNewProfile();
    return;
  }
  auto loaded = PlayerData::Parse(text);
  if (!loaded) {
    // Must precede StartNewProfile, which saves a fresh record under the same key.
    KeepDamagedRecord(kSaveKey, text);
    StartNewProfile();
    return;
  }
  data_ = std::move(*loaded);
  SettleLoadedProfile();
}

void PlayerFacade::MigrateOldSave() {
  auto& store = UserDataManager::Instance();
  const std::string old = store.LoadString(kOldSaveKey, "");
  if (old.empty()) return;
  // Moving the older record over a newer one would lose what the player did since; the newer one
  // wins and the older stays where it is.
  if (!store.LoadString(kSaveKey, "").empty()) {
    ::Engine::Console::Warning("Saved profiles " + Quoted(kOldSaveKey) + " and " + Quoted(kSaveKey) + " both exist; " +
                               Quoted(kSaveKey) + " is used and " + Quoted(kOldSaveKey) + " is left as it is.");
    return;
  }
  // Parsed only to check it; the text is moved as it was written, and LoadSave parses it again.
  if (!PlayerData::Parse(old)) {
    KeepDamagedRecord(kOldSaveKey, old);
  } else {
    store.Save(kSaveKey, old);
  }
  // Removed only after the text was saved under the new key or handed to KeepDamagedRecord.
  store.DeleateKey(kOldSaveKey);
}

void PlayerFacade::StartNewProfile() {
  data_ = PlayerData{};
  data_.nickname = DefaultNickName();
  data_.carName = defaultCar;
  data_.unlockedCars = {defaultCar};
  // Reset through Upgrades() because the save below copies the live levels; otherwise levels
  // already on the car would enter the new profile.
  Upgrades() = Car::CarUpgrades{};
  SaveGame();
}

void PlayerFacade::SettleLoadedProfile() {
  // The loaded levels must reach the live store before anything saves, or SaveGame would replace
  // them with what the store held before.
  auto& upgrades = Upgrades();
  upgrades.engine = data_.engineLevel;
  upgrades.boost = data_.tiresLevel;
  upgrades.bonus = data_.bonusLevel;
  // Kept in memory; saved with the next change.
  if (!IsCarOwned(defaultCar)) data_.unlockedCars.push_back(defaultCar);
  // The default car was added just above if absent, so the list has a first entry. A selected car
  // that is not owned falls back to that entry.
  if (!IsCarOwned(data_.carName)) data_.carName = data_.unlockedCars.front();
}

void PlayerFacade::AddDefaultSkin() {
  auto* view = LevelView();
  const auto skin = view != nullptr ? view->DefaultSkin() : nullptr;
  if (!skin) return;
  // Kept in memory; saved with the next change.
  if (!IsSkinOwned(skin->name)) data_.ownedSkins.push_back(skin->name);
  // A skin the player already chose stays selected; only an empty selection takes the default.
  if (data_.selectedSkin.empty()) data_.selectedSkin = skin->name;
}

void PlayerFacade::Awake() {
  SetEnabled(false);
  // The car has to be found before the subscription and LoadSave below, since both reach it
  // through carFacade. References already set in the scene are kept.
  if (!carFacade) carFacade = GetComponent<Car::CarFacade>();
  if (!versus) versus = GameObject().GetComponentInParent<Car::VersusManager>();
  if (auto* match = Match()) {
    matchCompleted_ = match->Completed.Connect(::Engine::Bind(this, &PlayerFacade::OnMatchCompleted));
  }
  if (auto* car = carFacade.Get()) {
    boostEmpty_ = car->BoostEmpty.Connect(::Engine::Bind(this, &PlayerFacade::OnBoostEmpty));
  }
  LoadSave();
  // Follows LoadSave, which replaces data_ and would discard a skin added earlier.
  AddDefaultSkin();
  carsAndSkinsShowed_ =
      ScreenSignals::OnCarsAndSkinsShowed.Connect(::Engine::Bind(this, &PlayerFacade::CarsAndSkinsShowed));
}

void PlayerFacade::OnMatchCompleted(const Car::RewardInfo&) { SetEnabled(false); }

void PlayerFacade::Update() {
  auto* car = carFacade.Get();
  if (car == nullptr) return;
  // The loser's input is over once a car has been dragged onto the line.
  auto* match = Match();
  // The winner's car passes this check and can keep boosting after the line is reached.
  if (match != nullptr && match->IsCarReachedLine() && !car->isWon) return;
  if (PointerInput::IsOverInterface()) return;
  // After the tank runs dry, a finger that stays down keeps the boost off in each frame until a
  // release is seen. The release frame clears the flag and goes on to the normal reading below. A
  // winning car skips the wait.
  if (needToLostInput) {
    if (PointerInput::BoostReleased()) {
      needToLostInput = false;
    } else if (!car->isWon) {
      car->isBoost = false;
      return;
    }
  }
  // Boost must exceed one update's reduction before input is read: with a reduction of 2, a tank
  // at 2 stops here and one at 3 goes on. isBoost is left as it was.
  if (car->boost <= car->Config().boostReductionPerUpdate) return;
  car->isBoost = PointerInput::BoostHeld();
}

Car::VersusManager* PlayerFacade::Match() const {
  if (auto* set = versus.Get()) return set;
  auto* view = LevelView();
  return view != nullptr ? view->VersusManager() : nullptr;
}

Level::IDuelLevel* PlayerFacade::LevelView() const {
  if (auto* set = level.Get()) return set;
  return Level::IDuelLevel::Instance();
}

const Car::UpgradesEconomyConfig& PlayerFacade::Economy() const {
  // Static, so the returned reference stays valid when no configuration is set.
  static const Car::UpgradesEconomyConfig kCodeDefaults;
  return upgradesEconomyConfig ? *upgradesEconomyConfig : kCodeDefaults;
}

}  // namespace Game::Player
