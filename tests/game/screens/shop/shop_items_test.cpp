/*
 * Checks what the shop's goods grant: currency packs, special offers, instant boost bonuses, car
 * packs and special skin packs. Each test sets up the level and then calls Use on an item, reading
 * the result from the player's profile, the saved preferences or the car and skin changes that the
 * test level records. Packs that choose a car or skin keep their current choice between calls, so
 * the order of refreshing and using matters. Balances are read before a grant and compared as
 * differences, so the starting wallet does not matter.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/storage/prefs.h"
#include "game/duel/player/boost_refils.h"
#include "game/screens/shop/shop_items.h"
#include "tests/game/screens/screens_fixture.h"

namespace {

using Game::Shop::BuyItem;
using Game::Shop::CarPack;
using Game::Shop::CurrencyPack;
using Game::Shop::SpecialBonus;
using Game::Shop::SpecialOffer;
using Game::Shop::SpecialSkinPack;

// The amount given here is the asset's own; it holds until ApplyRemoteConfig finds an acceptable
// value under the key.
std::shared_ptr<CurrencyPack> Pack(CurrencyPack::CurrencyType type, int amount, std::string remoteKey = "") {
  auto pack = std::make_shared<CurrencyPack>();
  pack->type = type;
  pack->defaultValue = amount;
  pack->remoteKey = std::move(remoteKey);
  return pack;
}

class ShopItemsTest : public GameTesting::ScreensTest {
 protected:
  void SetUpLevel(const std::string& remoteJson = "") {
    StartRemote(remoteJson);
    MakeLevel();
    CreateShop();
  }
  // Needs SetUpLevel first, since the player does not exist before it.
  void SetUpgrades(int engine, int boost) {
    player->Upgrades().engine = engine;
    player->Upgrades().boost = boost;
  }
};

// Cash packs scale with the engine price at (engine + boost) / 2 and are rounded down to 500 below
// 10,000 and to 5,000 above.
TEST_F(ShopItemsTest, CashPackAmountFollowsUpgradesAndRounds) {
  SetUpLevel();
  struct Case {
    int amount, minPrice, engine, boost, expected;
  };
  // The amount is multiplied by the engine price and then rounded: 12 x 1,300 = 15,600 falls to
  // 15,000 in steps of 5,000. The average level is an integer division, so 2 + 1 gives level 1. In
  // the last case the product exceeds an int, is held at 2,147,483,647 and then rounds down to
  // 2,147,480,000.
  const Case cases[] = {
      {7, 1300, 0, 0, 9000},    // 9,100
      {12, 1300, 0, 0, 15000},  // 15,600
      {2, 200, 0, 0, 0},        // 400
      {3, 1700, 1, 1, 10000},   // price 3,400 at level 1: 10,200
      {3, 1650, 2, 1, 9500},    // 3 / 2 = level 1, price 3,300: 9,900
      {1, 100, 3, 0, 0},        // level 1: 200
      {10000, 1000000, 0, 0, 2147480000},  // saturates before rounding
  };
  for (const auto& c : cases) {
    // The player holds this same economy object, so a changed price counts from the next value()
    // call.
    economy->engine.minPrice = c.minPrice;
    SetUpgrades(c.engine, c.boost);
    EXPECT_EQ(Pack(CurrencyPack::CurrencyType::Cash, c.amount)->value(), c.expected)
        << c.amount << " x " << c.minPrice << " at " << c.engine << "+" << c.boost;
  }
  // Gems are never scaled.
  EXPECT_EQ(Pack(CurrencyPack::CurrencyType::Gems, 7)->value(), 7);
}

TEST_F(ShopItemsTest, CurrencyPacksGrantTheirAmountAndRemoteOverridesAreChecked) {
  SetUpLevel(R"({"pack_cash": "30", "pack_gems": "-5", "pack_word": "abc"})");
  // With this price at level 0 the remote 30 makes 3,000 cash, a multiple of 500 that rounding
  // leaves alone.
  economy->engine.minPrice = 100;
  const int cash = player->Cash();
  const int gems = player->Gems();

  auto cashPack = Pack(CurrencyPack::CurrencyType::Cash, 5, "pack_cash");
  cashPack->ApplyRemoteConfig();
  EXPECT_EQ(cashPack->defaultValue, 30);
  cashPack->Use();
  EXPECT_EQ(player->Cash(), cash + 3000);

  // A negative remote amount is refused with a line; the asset's amount stays.
  auto gemsPack = Pack(CurrencyPack::CurrencyType::Gems, 4, "pack_gems");
  gemsPack->ApplyRemoteConfig();
  EXPECT_EQ(gemsPack->defaultValue, 4);
  EXPECT_EQ(LogCount("Remote value \"pack_gems\" = -5 is refused (below 0); the current value stays."), 1u);
  gemsPack->Use();
  EXPECT_EQ(player->Gems(), gems + 4);

  auto wordPack = Pack(CurrencyPack::CurrencyType::Gems, 6, "pack_word");
  wordPack->ApplyRemoteConfig();
  // Text that is not a number is ignored, and the asset's amount stays.
  EXPECT_EQ(wordPack->defaultValue, 6);

  // Saved at once by the wallet.
  auto saved = Game::Player::PlayerData::Parse(Engine::Prefs::GetString(Game::Player::PlayerFacade::kSaveKey));
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->cash, cash + 3000);
  EXPECT_EQ(saved->gems, gems + 4);
}

// A special offer grants its items in order; skins inside an offer grant nothing.
TEST_F(ShopItemsTest, SpecialOfferGrantsEveryItemAndSkinsNothing) {
  SetUpLevel();
  auto offer = std::make_shared<SpecialOffer>();
  // The null entry must be passed over without ending the grant: the pack after it still has to
  // count.
  offer->items = {Pack(CurrencyPack::CurrencyType::Gems, 3), std::make_shared<Game::Shop::SkinOffer>(),
                  std::make_shared<Game::Car::CarSkin>(), nullptr, Pack(CurrencyPack::CurrencyType::Gems, 4)};
  std::vector<int> seen;
  auto connection = player->GemsChanged.Connect([&](int gems) { seen.push_back(gems); });
  const int gems = player->Gems();
  const auto skins = player->OwnedSkins();
  offer->Use();
  // One notice per gems pack, in list order: 3 first, then 4 more for a total of 7.
  EXPECT_EQ(seen, (std::vector<int>{gems + 3, gems + 7}));
  EXPECT_EQ(player->OwnedSkins(), skins);
}

TEST_F(ShopItemsTest, InstantBoostBonusReadsItsTierAndFallsBackWhileRefillsAreOff) {
  SetUpLevel(R"({"instant_boost_tier1_amount": "abc", "instant_boost_tier2_amount": "25"})");
  SpecialBonus tier1;
  SpecialBonus tier2;
  tier2.tier = SpecialBonus::Tier::Tier2;
  // "abc" is not a number, so the first tier keeps its amount of 10, while the second takes 25
  // from the remote values.
  EXPECT_EQ(tier1.amount(), 10);
  EXPECT_EQ(tier2.amount(), 25);

  auto& refills = Game::Player::BoostRefils::Instance();
  refills.SetCanUse(true);
  const int before = refills.Amount();
  tier2.Use();
  EXPECT_EQ(refills.Amount(), before + 25);

  refills.SetCanUse(false);
  tier2.fallbackItem = Pack(CurrencyPack::CurrencyType::Gems, 9);
  const int gems = player->Gems();
  tier2.Use();
  // With refills switched off, the bonus adds nothing here and uses its fallback item instead.
  EXPECT_EQ(refills.Amount(), before + 25);
  EXPECT_EQ(player->Gems(), gems + 9);
}

TEST_F(ShopItemsTest, InstantBoostAmountIsTheAssetsWhileRemoteIsNotReady) {
  // The framework is not started, so no remote values are ready and amount() returns the asset's
  // field.
  MakeLevel();
  SpecialBonus bonus;
  bonus._amount = 7;
  EXPECT_EQ(bonus.amount(), 7);
}

// The pack walks its candidates from the last one backwards, and after a grant starts again from the
// first candidate not owned.
TEST_F(ShopItemsTest, CarPackOffersCarsInItsOrderAndGrantsThem) {
  SetUpLevel();
  CarPack pack;
  pack.name = "CarPackTier12";
  // Tiers count from 0, so these are Hauler, Buggy, Pickup and Tank in that order; owning Buggy
  // leaves three candidates.
  pack.carTiers = {1, 2};
  pack.fallbackItem = Pack(CurrencyPack::CurrencyType::Gems, 2);
  player->AddCar("Buggy");

  EXPECT_EQ(pack.GetNotOwnedCars().size(), 3u);  // Hauler, Pickup, Tank
  pack.RefreshCurrentCar();
  EXPECT_EQ(pack.CurrentCar(), "Tank");
  // The choice is saved under the pack's own name, so two packs with the same name would share one
  // entry.
  EXPECT_EQ(Engine::Prefs::GetString("CarPackTier12"), "Tank");
  pack.RefreshCurrentCar();
  EXPECT_EQ(pack.CurrentCar(), "Pickup");

  pack.Use();
  EXPECT_TRUE(player->IsCarOwned("Pickup"));
  ASSERT_EQ(screens->carChanges.size(), 1u);
  EXPECT_EQ(screens->carChanges[0].car, "Pickup");
  EXPECT_FALSE(screens->carChanges[0].ommitUnlockedRestriction);
  // After the grant the choice returns to the front of the remaining list: Hauler, although Tank
  // is also still free.
  EXPECT_EQ(pack.CurrentCar(), "Hauler");

  // These two calls grant Hauler and then Tank, which empties the candidates.
  pack.Use();
  pack.Use();
  EXPECT_TRUE(player->IsCarOwned("Hauler"));
  EXPECT_TRUE(player->IsCarOwned("Tank"));
  EXPECT_FALSE(pack.CanBeUsed());
  EXPECT_EQ(pack.CurrentCar(), "");

  // Nothing left: the fallback.
  const int gems = player->Gems();
  pack.Use();
  EXPECT_EQ(player->Gems(), gems + 2);
  // Three grants made three car switches; the fallback adds none.
  EXPECT_EQ(screens->carChanges.size(), 3u);
}

TEST_F(ShopItemsTest, CarPackChoosesACarWhenUsedBeforeBeingShown) {
  SetUpLevel();
  CarPack pack;
  pack.name = "CarPackUnseen";
  pack.carTiers = {2, 7};  // a tier the sorter does not have is skipped
  // No choice was made beforehand, so Use has to make one itself and takes the last candidate,
  // Tank.
  pack.Use();
  EXPECT_TRUE(player->IsCarOwned("Tank"));
  // Guards against granting the empty name that an unchosen pack would hold.
  EXPECT_FALSE(player->IsCarOwned(""));
}

TEST_F(ShopItemsTest, SpecialSkinPackUnlocksAnOwnedCarsSkinAndOptionallyDrivesIt) {
  SetUpLevel();
  SpecialSkinPack pack;
  pack.name = "SpecialSkins";
  pack.fallbackItem = Pack(CurrencyPack::CurrencyType::Gems, 5);
  player->AddCar("Racer");
  // The profile's own cars count too. The two unlocks below exhaust the candidates, so exactly two
  // cars are owned here: Racer and one the player starts with.
  const auto owned = player->unlockedCars();

  const auto candidates = pack.GetCarsWithoutSpecialSkin();
  ASSERT_EQ(candidates.size(), owned.size());
  pack.RefreshCurrentSkin();
  const auto chosen = pack.CurrentCarWithoutSkin();
  ASSERT_NE(chosen, nullptr);
  // The key is a fixed prefix joined directly to the pack's name.
  EXPECT_EQ(Engine::Prefs::GetString("current_special_skinSpecialSkins"), chosen->uniqueName);

  // Without changing the car: the skin is owned, nothing is switched.
  pack.Use(false);
  EXPECT_TRUE(player->IsSpecialSkinUnlocked(chosen->uniqueName));
  EXPECT_TRUE(screens->carChanges.empty());
  EXPECT_TRUE(screens->skinChanges.empty());
  EXPECT_EQ(pack.CurrentCarWithoutSkin(), nullptr);  // no longer a candidate

  // With the car: the special skin is put on only once the model has loaded.
  screens->holdLoads = true;
  // The last choice was used up, so this call picks the other owned car and asks the level to
  // switch to it.
  pack.Use();
  ASSERT_EQ(screens->carChanges.size(), 1u);
  const auto second = screens->carChanges[0].car;
  EXPECT_NE(second, chosen->uniqueName);
  // Ownership is granted at once; only putting the skin on waits for the load.
  EXPECT_TRUE(player->IsSpecialSkinUnlocked(second));
  EXPECT_TRUE(screens->skinChanges.empty());
  ASSERT_EQ(screens->pendingLoads.size(), 1u);
  // Runs the held completion by hand, in place of the model finishing its load.
  screens->pendingLoads[0]();
  ASSERT_EQ(screens->skinChanges.size(), 1u);
  EXPECT_EQ(screens->skinChanges[0], screens->specialSkin);

  // Every owned car has it: the fallback.
  EXPECT_FALSE(pack.CanBeUsed());
  const int gems = player->Gems();
  pack.Use();
  EXPECT_EQ(player->Gems(), gems + 5);
}

}  // namespace
