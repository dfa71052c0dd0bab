/*
 * Loads the car and skin lists and runs a timed rotation of special offers. Awake applies remote
 * values, restores or starts the rotation and starts the popup timer; Start subscribes to the main
 * window. The rotation lives in data, which holds the tier, the index and the expiry date. Expiry
 * is checked when the offer or the time left is asked for, not by a timer, and each step of the
 * rotation is saved at once. Without offers data stays empty, and the rotation methods have to
 * cope with that.
 */
#include "game/duel/car/level_shop.h"

#include "engine/core/console.h"
#include "engine/resources/resources.h"
#include "game/duel/car/car_load_setting.h"
#include "game/duel/car/car_skin.h"
#include "game/duel/level/duel_level.h"
#include "game/duel/player/player_facade.h"
#include "game/duel/seams/game_screens.h"
#include "game/foundation/data/user_data_manager.h"
#include "game/foundation/remote/remote_config.h"
#include "game/screens/common/remote_economy.h"
#include "game/screens/seams/later_screens.h"
#include "game/screens/shop/shop_items.h"
#include "sdk/ads/rules/ads_config.h"

namespace Game::Shop {

namespace {

bool AssetExists(std::string_view kind, std::string_view path) {
  std::string error;
  // Checked before the entry is loaded, so a missing asset costs one entry and a warning that
  // carries the reason.
  if (::Engine::Resources::Find(path, error)) return true;
  ::Engine::Console::Warning("Car catalogue: the " + std::string(kind) + " \"" + std::string(path) +
                             "\" is left out: " + error);
  return false;
}

LevelShop::Duration Hours(std::int32_t hours) { return std::chrono::hours(hours); }

LevelShop::Duration Seconds(float seconds) {
  // Through double: a float count of nanoseconds would put 400 s a little below 400 s.
  return std::chrono::duration_cast<LevelShop::Duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

void LevelShop::LoadCatalogue(std::string_view resourcePath) {
  // Loaded before the lists are cleared; a repeated call replaces their contents and does not add
  // to them.
  const auto catalogue = ::Engine::ConfigAssets::Load<Catalogue>(resourcePath);
  carsLoadSettings.clear();
  shopSkins.clear();
  for (const auto& path : catalogue.cars) {
    if (!AssetExists("car", path)) continue;
    auto setting = Car::CarLoadSetting::Load(path);
    if (setting->uniqueName.empty() || setting->path.empty()) {
      ::Engine::Console::Warning("Car catalogue: the car \"" + path +
                                 "\" is left out: it names no unique name or no model path.");
      continue;
    }
    carsLoadSettings.push_back(std::move(setting));
  }
  for (const auto& path : catalogue.skins) {
    if (!AssetExists("skin", path)) continue;
    shopSkins.push_back(Car::CarSkin::Load(path));
  }
}

std::shared_ptr<Car::CarLoadSetting> LevelShop::FindCar(std::string_view uniqueName) const {
  for (const auto& setting : carsLoadSettings) {
    if (setting && setting->uniqueName == uniqueName) return setting;
  }
  return nullptr;
}

std::shared_ptr<Car::CarSkin> LevelShop::FindSkin(std::string_view name) const {
  for (const auto& skin : shopSkins) {
    if (skin && skin->name == name) return skin;
  }
  return nullptr;
}

// A catalogue that sells nothing but cars and skins (the duel's own scenes) keeps no offer rotation
// and reads no remote values.
bool LevelShop::SellsOffers() const {
  return !premiumItems.empty() || !specialOffersTier1.empty() || !specialOffersTier2.empty() ||
         !specialOffersTier3.empty();
}

void LevelShop::Awake() {
  if (!SellsOffers()) return;
  // Comes before LoadData, so remote values that are already there set the length of a rotation
  // started below. Values that arrive later leave the current expiry date alone and count from the
  // next one.
  ApplyRemoteWhenReady();
  LoadData();
  lastOfferWindowShowedTime = ::Engine::Clock::Now();
}

// The main window may be made after the catalogue, so the popup rule joins it once everything exists.
void LevelShop::Start() {
  if (!SellsOffers()) return;
  mainWindowShown_ = ::Game::IMainScreen::SubscribeShown([this](::Utils::UI::Window& window) { OnMainWindowShown(window); });
}

void LevelShop::ApplyRemoteWhenReady() {
  if (::Game::RemoteConfig::IsReady()) return ApplyRemoteConfig();
  ::Game::RemoteConfig::RemoteConfigReady += ::Engine::Bind(this, &LevelShop::OnRemoteConfigReady);
  waitingForRemote_ = true;
}

void LevelShop::OnRemoteConfigReady(const ::Velmora::Firebase::RemoteConfigTable&) {
  // Unsubscribes first, so the values are applied once.
  StopWaitingForRemote();
  ApplyRemoteConfig();
}

void LevelShop::StopWaitingForRemote() {
  if (waitingForRemote_) ::Game::RemoteConfig::RemoteConfigReady -= ::Engine::Bind(this, &LevelShop::OnRemoteConfigReady);
  waitingForRemote_ = false;
}

// The handler is bound to this object and must not stay subscribed after it is gone.
void LevelShop::OnDestroy() { StopWaitingForRemote(); }

void LevelShop::ApplyRemoteConfig() {
  ApplyPremiumItemsRemoteConfig();
  Screens::ReadRemotePeriod(kRefreshCooldownKey, refreshCooldownInHours);
  Screens::ReadRemotePeriod(kTimeFromLaunchKey, timeFromLaunchToShowOffer);
  Screens::ReadRemotePeriod(kTimeBetweenKey, timeBetweenOfferShow);
}

void LevelShop::ApplyPremiumItemsRemoteConfig() {
  for (const auto& item : premiumItems) {
    // Only currency packs take remote values; for other items, and for null entries, the cast
    // gives null.
    if (auto* pack = dynamic_cast<CurrencyPack*>(item.get())) pack->ApplyRemoteConfig();
  }
}

void LevelShop::LoadData() {
  const auto text = UserDataManager::Instance().LoadString(kShopDataKey, "");
  if (text.empty()) return StartNewRotation();
  data = ShopData::Parse(text);
  if (!data) {
    ::Engine::Console::Warning("The saved special-offer rotation \"" + std::string(kShopDataKey) +
                               "\" does not parse; a new rotation starts.");
    return StartNewRotation();
  }
  // The offer lists can be shorter in this version than in the one that saved the index.
  const auto count = static_cast<std::int32_t>(GetCurrentTier().size());
  if (count > 0 && (data->offerIndex < 0 || data->offerIndex >= count)) {
    // Wraps the saved index into the list: with 5 offers, 7 becomes 2 and -1 becomes 4. The second
    // addition is needed because % keeps the sign of a negative number.
    data->offerIndex = (data->offerIndex % count + count) % count;
  }
}

void LevelShop::StartNewRotation() {
  data = ShopData{};
  NextExpiry();
  SaveData();
}

// Needs data to be set. The period counts from now, not from the previous expiry.
void LevelShop::NextExpiry() { data->SetRefreshDate(::Engine::Clock::Now() + Hours(refreshCooldownInHours)); }

void LevelShop::SaveData() {
  if (data) UserDataManager::Instance().Save(kShopDataKey, data->ToJson());
}

const LevelShop::OfferList& LevelShop::GetCurrentTier() const {
  const auto tier = data ? data->offerTier : 0;
  if (tier == 1) return specialOffersTier2;
  if (tier == 2) return specialOffersTier3;
  // Also the answer when there is no data or the saved tier is out of range.
  return specialOffersTier1;
}

// Gives the time left and first moves the rotation on if it has run out. A long absence still
// moves it by a single offer, because the new period starts now. Without data it answers 24 hours.
LevelShop::Duration LevelShop::UpdateLeftTime() {
  if (!data) return std::chrono::hours(24);
  const auto left = data->RefreshDate() - ::Engine::Clock::Now();
  if (left >= Duration::zero()) return left;
  RefreshOffer();
  return data->RefreshDate() - ::Engine::Clock::Now();
}

LevelShop::Duration LevelShop::OfferRefreshLeftTime() { return UpdateLeftTime(); }

void LevelShop::RefreshOffer() {
  if (!data) return;
  const auto count = static_cast<std::int32_t>(GetCurrentTier().size());
  // With 3 offers the index runs 0, 1, 2, 0; an empty tier stays at 0.
  data->offerIndex = count > 0 ? (data->offerIndex + 1) % count : 0;
  NextExpiry();
  SaveData();
}

void LevelShop::HigherOfferTier() {
  if (!data) return;
  // After the third tier comes the first again. The index restarts because the tiers can differ in
  // length.
  data->offerTier = (data->offerTier + 1) % kTierCount;
  data->offerIndex = 0;
  NextExpiry();
  SaveData();
}

std::shared_ptr<SpecialOffer> LevelShop::GetCurrentOffer() {
  // The expiry check may change the index, so it has to run before the offer is picked.
  UpdateLeftTime();
  const auto& tier = GetCurrentTier();
  if (!data || tier.empty()) return nullptr;
  return tier[static_cast<std::size_t>(data->offerIndex) % tier.size()];
}

bool LevelShop::IsInterstitialBlockingOfferShow() const {
  return AdsConfig::IsInterstitialShowedNow() || AdsConfig::WillInterstitialShowInMomentnt() ||
         AdsConfig::IsInterstitialJustShown();
}

// Shows the offer in place of the main window when no rule forbids it. Each early return leaves
// the timer and the session flag as they were, so the next showing of the window tries again.
void LevelShop::OnMainWindowShown(::Utils::UI::Window& window) {
  auto* level = Level::IDuelLevel::Instance();
  auto* player = level ? level->Player() : nullptr;
  if (player && player->IsAllCarsUnlocked()) return;
  if (IsInterstitialBlockingOfferShow()) return;
  // The first popup waits from Awake, later ones from the previous popup. With the defaults these
  // are 400 and 300 seconds, and exactly 400 is not yet enough.
  const float threshold = wasShownInThisSession ? timeBetweenOfferShow : timeFromLaunchToShowOffer;
  if (::Engine::Clock::Now() - lastOfferWindowShowedTime <= Seconds(threshold)) return;
  auto* offerScreen = Screens::FindScreen<Screens::ISpecialOfferScreen>();
  if (!offerScreen) return;
  wasShownInThisSession = true;
  // The main window is handed over before it is hidden.
  offerScreen->Show(GetCurrentOffer(), &window);
  window.Hide();
  lastOfferWindowShowedTime = ::Engine::Clock::Now();
}

}  // namespace Game::Shop
