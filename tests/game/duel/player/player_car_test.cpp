/*
 * Runs the saved profile and the refill stock on the player's real car. The profile is loaded when
 * the display starts, so a test that needs a save writes it before StartDisplay. From then on
 * profile and car share one set of upgrade levels, and a refill acts on the tank of the car the
 * level names as the player's.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/storage/prefs.h"
#include "game/duel/car/car_facade.h"
#include "game/duel/player/boost_refils.h"
#include "game/duel/player/player_data.h"
#include "game/duel/player/player_facade.h"
#include "tests/game/duel/hud/car_display_test_support.h"

namespace {

using Engine::Prefs;
using Game::Player::BoostRefils;
using Game::Player::PlayerData;
using Game::Player::PlayerFacade;

// The profile and the refills on the player's real car.
class PlayerCarTest : public GameTesting::CarDisplayTest {};

TEST_F(PlayerCarTest, TheSavedUpgradeLevelsDriveThePlayersCarAndItsLevelsAreWhatIsSaved) {
  PlayerData saved;
  saved.nickname = "Ace";
  saved.carName = "Digger";
  saved.unlockedCars = {"Digger"};
  saved.engineLevel = 4;
  saved.tiresLevel = 2;
  saved.bonusLevel = 1;
  Prefs::SetString(PlayerFacade::kSaveKey, saved.Serialize());
  StartDisplay();
  EXPECT_EQ(player->carFacade.Get(), car) << "the car on the profile's own object";
  EXPECT_EQ(car->upgrades.engine, 4);
  // The saved tiresLevel is the car's boost level, so a bought boost is stored below as tiresLevel
  // 3.
  EXPECT_EQ(car->upgrades.boost, 2);
  EXPECT_EQ(car->upgrades.bonus, 1);
  // Both are the same object, so a purchase reaches the car without a copying step.
  EXPECT_EQ(&player->Upgrades(), &car->upgrades);
  const float capacity = car->BoostCapacity();

  player->AddCash(1000);
  player->BuyBoost(false);
  EXPECT_EQ(car->upgrades.boost, 3);
  EXPECT_FLOAT_EQ(car->BoostCapacity(), capacity + 10.0f) << "the bought level fills the tank of the car";
  const auto stored = PlayerData::Parse(Prefs::GetString(PlayerFacade::kSaveKey));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->engineLevel, 4);
  EXPECT_EQ(stored->tiresLevel, 3);
  EXPECT_EQ(stored->bonusLevel, 1);
}

TEST_F(PlayerCarTest, ATankRunningDryMakesThePlayerLiftTheFingerBeforeTheNextBurst) {
  StartDisplay();
  ASSERT_FALSE(player->needToLostInput);
  car->Play();
  car->engine = true;
  // Three units last for the three steps below, after which the car itself ends the boost and the
  // player is told to lift the finger.
  car->boost = 3.0f;
  car->isBoost = true;
  Steps(3);
  EXPECT_FALSE(car->isBoost);
  EXPECT_TRUE(player->needToLostInput);
}

TEST_F(PlayerCarTest, AnInstantRefillFillsThePlayersTankToThreeCapacitiesOnlyWhileItIsNotOverFull) {
  StartDisplay();
  auto& refils = BoostRefils::Instance();
  refils.SetAmount(2);
  const float capacity = car->BoostCapacity();
  struct Case {
    float boost;
    bool used;
    float boostAfter;
    int amountAfter;
  };
  // In order; the stock runs down from 2.
  const Case cases[] = {
      {capacity + 0.5f, false, capacity + 0.5f, 2},  // over-full: kept
      {capacity, true, 3.0f * capacity, 1},          // exactly full is not over-full
      {10.0f, true, 3.0f * capacity, 0},
      {10.0f, false, 10.0f, 0},  // nothing left
  };
  for (const auto& c : cases) {
    car->boost = c.boost;
    EXPECT_EQ(refils.Use(), c.used) << c.boost;
    EXPECT_FLOAT_EQ(car->boost, c.boostAfter) << c.boost;
    EXPECT_EQ(refils.Amount(), c.amountAfter) << c.boost;
    EXPECT_EQ(Prefs::GetInt(BoostRefils::kAmountKey), c.amountAfter) << c.boost;
  }
}

TEST_F(PlayerCarTest, WithoutThePlayersCarARefillIsKept) {
  StartDisplay();
  // Use looks for the car through the level; with none there it returns false before it takes a
  // refill from the stock.
  level->player = {};
  auto& refils = BoostRefils::Instance();
  refils.SetAmount(1);
  EXPECT_FALSE(refils.Use());
  EXPECT_EQ(refils.Amount(), 1);
}

}  // namespace
