/*
 * Checks what a championship chest draws, pays and reveals, with its hooks wired to counters in
 * the fixture. Shown followed by Opened draws the rewards and pays them at once; the later taps
 * only reveal what has already been paid. Hiding the chest or opening it twice must therefore
 * leave the wallet unchanged, while a new Shown and Opened pair makes a new draw. The last reveal
 * reports back through rewardCollected.
 */
#include "game/screens/tournament/championship_chest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

using Game::Screens::ChampionshipChest;
using Game::Screens::ChestRewardType;

// A wallet and a catalogue behind the chest's hooks.
class ChestTest : public ::testing::Test {
 protected:
  // The hooks read the fixture's fields at call time, so a test can change the counter, prices or
  // random value between two openings of the same chest.
  ChestTest() {
    chest.championshipsCounter = [this] { return counter; };
    chest.canUseBoosts = [this] { return boostsUsable; };
    chest.engineUpgradePrice = [this] { return upgradePrice; };
    chest.grantFirstUnownedCar = [this] {
      // Returning false tells the chest that nothing is left to give, and the reward is then left
      // out of the draw.
      if (carsLeft == 0) return false;
      --carsLeft;
      ++cars;
      return true;
    };
    chest.grantFirstUnownedSkin = [this] {
      if (skinsLeft == 0) return false;
      --skinsLeft;
      ++skins;
      return true;
    };
    chest.addCash = [this](std::int32_t amount) { cash += amount; };
    chest.addGems = [this](std::int32_t amount) { gems += amount; };
    chest.addBoosts = [this](std::int32_t amount) { boosts += amount; };
    chest.playCoinsFlight = [this](std::int32_t amount) { flights.push_back(amount); };
    chest.rewardCollected = [this] { ++collected; };
    chest.randomValue = [this] { return random; };
  }

  // Keeps the draw order, so the comparisons check the sequence of rewards and not just their
  // presence.
  std::vector<ChestRewardType> Types() const {
    std::vector<ChestRewardType> types;
    for (const auto& item : chest.Rewards()) types.push_back(item.type);
    return types;
  }
  // The order matters: Shown readies the chest for a new draw and Opened performs it.
  void OpenFinalChest() {
    chest.Shown();
    chest.Opened();
  }

  ChampionshipChest chest;
  std::int32_t counter = 1;
  bool boostsUsable = true;
  std::int32_t upgradePrice = 250;
  int carsLeft = 5, skinsLeft = 5;
  int cars = 0, skins = 0;
  // Wider than the 32-bit amounts the hooks receive, so adding a saturated payment cannot overflow
  // the test's own wallet.
  std::int64_t cash = 0, gems = 0, boosts = 0;
  std::vector<std::int32_t> flights;
  int collected = 0;
  float random = 0.2f;
};

TEST_F(ChestTest, TheDrawDependsOnTheChampionshipTheBoostsAndWhatIsStillOwnable) {
  using T = ChestRewardType;
  struct Case {
    const char* name;
    std::int32_t counter;
    bool boostsUsable;
    float random;
    int carsLeft, skinsLeft;
    std::vector<T> types;
  };
  const Case cases[] = {
      {"first championship: gems, never coins", 1, true, 0.2f, 5, 5, {T::GEMS, T::CAR, T::BOOSTS}},
      {"later, low draw: coins and boosts", 2, true, 0.2f, 5, 5, {T::COINS, T::CAR, T::BOOSTS}},
      {"later, high draw: gems and a skin", 2, true, 0.8f, 5, 5, {T::GEMS, T::CAR, T::SKIN}},
      {"boosts unusable: always a skin", 2, false, 0.2f, 5, 5, {T::COINS, T::CAR, T::SKIN}},
      {"every car owned", 1, false, 0.2f, 0, 5, {T::GEMS, T::SKIN}},
      {"every car and skin owned", 3, false, 0.2f, 0, 0, {T::COINS}},
      {"every car and skin owned, boosts", 3, true, 0.2f, 0, 0, {T::COINS, T::BOOSTS}},
  };
  for (const Case& c : cases) {
    // All state is set again for each case, because the chest is shared and the previous opening
    // has used up cars and skins.
    counter = c.counter;
    boostsUsable = c.boostsUsable;
    random = c.random;
    carsLeft = c.carsLeft;
    skinsLeft = c.skinsLeft;
    OpenFinalChest();
    EXPECT_EQ(Types(), c.types) << c.name;
  }
}

TEST_F(ChestTest, EveryRewardIsPaidWhenDrawnAndNeverAgainAcrossHidesAndNewShows) {
  counter = 2;
  OpenFinalChest();
  ASSERT_EQ(Types(), (std::vector<ChestRewardType>{ChestRewardType::COINS, ChestRewardType::CAR, ChestRewardType::BOOSTS}));
  // The coins reward is six times the engine upgrade price, 1500 here, and it is already in the
  // wallet before a single tap.
  EXPECT_EQ(cash, 6 * 250);
  EXPECT_EQ(boosts, 5);
  EXPECT_EQ(cars, 1);
  // A second opening of the open chest (a tap, the final's signal again) draws nothing.
  chest.Opened();
  EXPECT_EQ(cash, 1500);
  EXPECT_EQ(cars, 1);
  // Hidden in mid-reveal, hidden again, shown and hidden after an ordinary match: nothing more.
  chest.Hidden();
  EXPECT_EQ(flights, (std::vector<std::int32_t>{1500})) << "the flight only shows the coins";
  chest.Hidden();
  chest.Shown();
  chest.Hidden();
  EXPECT_EQ(cash, 1500);
  EXPECT_EQ(boosts, 5);
  EXPECT_EQ(cars, 1);
  EXPECT_EQ(flights.size(), 1u);
}

TEST_F(ChestTest, TheCoinsRewardSaturatesAndTheAmountsAreThoseOfTheTable) {
  counter = 2;
  // Half the maximum is 1073741823; six times that is 6442450938, which does not fit in 32 bits,
  // so the amount is clamped to 2147483647.
  upgradePrice = std::numeric_limits<std::int32_t>::max() / 2;
  OpenFinalChest();
  EXPECT_EQ(chest.Rewards()[0].Amount, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(cash, std::numeric_limits<std::int32_t>::max());
  random = 0.8f;
  OpenFinalChest();
  EXPECT_EQ(chest.Rewards()[0].Amount, ChampionshipChest::kGems);
  EXPECT_EQ(chest.Rewards()[1].Amount, 1);
  EXPECT_EQ(chest.Rewards()[2].Amount, 1);
  // Six times -40 would be -240. The amount is held at 0 and the entry dropped, which leaves the
  // car and the boosts.
  upgradePrice = -40;  // never a negative payment
  random = 0.2f;
  OpenFinalChest();
  EXPECT_EQ(chest.Rewards().size(), 2u) << "a coins reward of 0 is left out";
}

TEST_F(ChestTest, OneRewardIsRevealedPerTapAfterTheCooldownAndTheLastCallsTheBoard) {
  chest.RewardTapCooldown = 1.0f;
  OpenFinalChest();
  ASSERT_EQ(chest.Rewards().size(), 3u);
  // Eight frames add up to exactly 1.0, so the strict comparison with 0 is tested without rounding
  // noise.
  constexpr float kFrame = 0.125f;  // exact in binary
  // Tapping every frame: the first reveal once the cooldown is below 0, then one per second.
  std::vector<int> revealedAt;
  for (int frame = 1; frame <= 30; ++frame) {
    const std::size_t before = chest.RevealedCount();
    chest.Step(kFrame, true);
    if (chest.RevealedCount() != before) revealedAt.push_back(frame);
  }
  // The cooldown must fall below 0, so the ninth frame; then one reveal per second.
  EXPECT_EQ(revealedAt, (std::vector<int>{9, 18, 27}));
  EXPECT_EQ(collected, 1) << "the board's OK button with the last reward";
  // A direct call bypasses the cooldown that Step applies to taps.
  chest.PlayerTappedForReward();
  EXPECT_EQ(collected, 2) << "later taps call it again and change nothing else";
  EXPECT_EQ(chest.RevealedCount(), 3u);

  // Taps without the chest shown count nothing.
  OpenFinalChest();
  chest.Hidden();
  for (int frame = 0; frame < 30; ++frame) chest.Step(kFrame, true);
  // Hiding ends the reveal, so even 30 tapped frames, well beyond the cooldown, uncover nothing.
  EXPECT_EQ(chest.RevealedCount(), 0u);
}

}  // namespace
