/*
 * Keeps a saved count of boost refills with a saved usable flag, and spends one refill at a time
 * on the player's car. Both values are read from the store on first request and then held in
 * optionals, where empty means not read yet; the setters write cache and store together. The
 * remote switch arrives in the constructor or later through a single subscription, and
 * waitingForRemote_ tells whether that subscription still has to be removed.
 */
#include "game/duel/player/boost_refils.h"

#include <memory>

#include "engine/scene/world.h"
#include "framework/firebase/i_firebase_remote_config_service.h"
#include "game/duel/car/car_facade.h"
#include "game/duel/level/duel_level.h"
#include "game/duel/player/player_facade.h"
#include "game/foundation/data/user_data_manager.h"
#include "game/foundation/remote/remote_config.h"

namespace Game::Player {

namespace {

// One stock per run of the game: each world starts without one.
struct BoostRefilsSlot {
  std::unique_ptr<BoostRefils> instance;
};

}  // namespace

// The reference lives as long as the current world's slot, so code that outlives a world must ask
// again rather than keep it.
BoostRefils& BoostRefils::Instance() {
  auto& slot = ::Engine::World::Current().Extension<BoostRefilsSlot>();
  if (!slot.instance) slot.instance = std::make_unique<BoostRefils>();
  return *slot.instance;
}

BoostRefils::BoostRefils() {
  if (RemoteConfig::IsReady()) {
    ApplyRemoteValues(RemoteConfig::Service()->RemoteConfig());
  } else {
    RemoteConfig::RemoteConfigReady += ::Engine::Bind(this, &BoostRefils::ApplyRemoteValues);
    waitingForRemote_ = true;
  }
}

BoostRefils::~BoostRefils() {
  // The stock goes with its world; the remote configuration may outlive it.
  if (waitingForRemote_) RemoteConfig::RemoteConfigReady -= ::Engine::Bind(this, &BoostRefils::ApplyRemoteValues);
}

void BoostRefils::ApplyRemoteValues(const ::Velmora::Firebase::RemoteConfigTable&) {
  // Unhooked on the first delivery, so a later raise does not apply the values again. On the
  // direct call from the constructor the flag is false and there is nothing to remove.
  if (waitingForRemote_) RemoteConfig::RemoteConfigReady -= ::Engine::Bind(this, &BoostRefils::ApplyRemoteValues);
  waitingForRemote_ = false;
  RemoteConfig::GetRemoteValue(kEnabledKey, isEnabled);
}

std::int32_t BoostRefils::Amount() {
  if (!amount_) amount_ = UserDataManager::Instance().LoadInt(kAmountKey, 0);
  return *amount_;
}

void BoostRefils::SetAmount(std::int32_t amount) {
  amount_ = amount;
  UserDataManager::Instance().Save(kAmountKey, amount);
  if (amount > 0 && !CanUse()) SetCanUse(true);
}

bool BoostRefils::CanUse() {
  if (!isEnabled) return false;
  // The switch is tested before this read, so a saved flag survives a switched-off period and
  // counts again afterwards.
  if (!canUse_) canUse_ = UserDataManager::Instance().LoadBool(kCanUseKey, false);
  return *canUse_;
}

void BoostRefils::SetCanUse(bool canUse) {
  canUse_ = canUse;
  UserDataManager::Instance().Save(kCanUseKey, canUse);
}

void BoostRefils::Add(std::int32_t amount) {
  // Added as unsigned because signed overflow is undefined: 2147483647 + 1 wraps to -2147483648,
  // which Use then treats as no refills.
  SetAmount(static_cast<std::int32_t>(static_cast<std::uint32_t>(Amount()) + static_cast<std::uint32_t>(amount)));
}

bool BoostRefils::Use() {
  if (Amount() <= 0) return false;
  auto* level = Level::IDuelLevel::Instance();
  auto* player = level != nullptr ? level->Player() : nullptr;
  auto* car = player != nullptr ? player->carFacade.Get() : nullptr;
  // Without the player's car there is no tank to fill, and the refill is kept.
  if (car == nullptr || car->boost > car->BoostCapacity()) return false;
  // Every refusal comes before this line, so a failed call costs nothing. A tank exactly at
  // capacity is still accepted.
  SetAmount(Amount() - 1);
  car->RefillBoost(Car::CarFacade::kInstantRefillFill);
  return true;
}

void BoostRefils::ForgetSaved() {
  amount_.reset();
  canUse_.reset();
}

}  // namespace Game::Player
