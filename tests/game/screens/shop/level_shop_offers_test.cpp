/*
 * Checks the rotation of special offers: the tier, index and refresh date saved under "shop_data",
 * the step to the next offer on expiry, the remote timers, and the popup that takes the main
 * menu's place. Start brings up the framework, the level, the offer lists and then the shop, in
 * that order, because the shop's start-up reads the saved record and the remote values. Dates are
 * compared exactly, since the time of day comes from the fixture's hand-moved clock. The popup
 * tests add a main window and a recording offer screen, then hide and show the menu at chosen
 * times.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/scene_functions.h"
#include "engine/storage/prefs.h"
#include "game/duel/seams/game_screens.h"
#include "game/foundation/windows/window.h"
#include "game/screens/seams/later_screens.h"
#include "game/screens/shop/shop_data.h"
#include "game/screens/shop/shop_items.h"
#include "sdk/ads/rules/ads_config.h"
#include "tests/game/screens/screens_fixture.h"

namespace {

using namespace std::chrono_literals;
using Game::Shop::LevelShop;
using Game::Shop::ShopData;
using Game::Shop::SpecialOffer;

// The window and the main-screen interface are one object here, so IsHidden on it tells directly
// whether a popup took the menu's place.
class TestMainWindow : public Utils::UI::Window, public Game::IMainScreen {
 public:
  Window& MainWindow() override { return *this; }
};

// Records each offer and the window to go back to instead of drawing anything; a test detects a
// popup by the growth of the shown list.
class TestOfferScreen : public Engine::Behaviour, public Game::Screens::ISpecialOfferScreen {
 public:
  void Show(const std::shared_ptr<SpecialOffer>& offer, Utils::UI::Window* backWindow) override {
    shown.push_back(offer);
    back = backWindow;
  }
  std::vector<std::shared_ptr<SpecialOffer>> shown;
  Utils::UI::Window* back = nullptr;
};

class LevelShopOffersTest : public GameTesting::ScreensTest {
 protected:
  LevelShopOffersTest() { AdsConfig::ResetForNewProcess(); }
  // The popup tests change the shared AdsConfig instance, so it is reset on the way out to keep a
  // changed interstitial period from reaching the next test.
  ~LevelShopOffersTest() override { AdsConfig::ResetForNewProcess(); }

  // Three tiers of three, two and one offers.
  void FillOffers() {
    for (auto* list : {&shop->specialOffersTier1, &shop->specialOffersTier2, &shop->specialOffersTier3}) {
      // The lengths differ so that wrapping gives different results per tier: index 5 becomes 1 in
      // the list of two, while the last list has only position 0.
      const std::size_t count = list == &shop->specialOffersTier1 ? 3 : list == &shop->specialOffersTier2 ? 2 : 1;
      for (std::size_t i = 0; i < count; ++i) list->push_back(std::make_shared<SpecialOffer>());
    }
  }
  // The lists are filled while the shop object is still inactive; CreateShop activates it, and its
  // start-up then finds offers to rotate through.
  void Start(const std::string& remoteJson = "") {
    StartRemote(remoteJson);
    MakeLevel();
    FillOffers();
    CreateShop();
  }
  static std::string Saved() { return Engine::Prefs::GetString("shop_data"); }
  // An unreadable record fails the test but does not stop it: the caller goes on with a default
  // ShopData.
  static ShopData SavedData() {
    auto data = ShopData::Parse(Saved());
    EXPECT_TRUE(data.has_value()) << Saved();
    return data.value_or(ShopData{});
  }
  // Compares by pointer and gives the position within whichever list holds the offer, so the
  // result does not tell the tier; -1 means that no list holds it.
  int OfferPosition(const std::shared_ptr<SpecialOffer>& offer) const {
    for (const auto* list : {&shop->specialOffersTier1, &shop->specialOffersTier2, &shop->specialOffersTier3}) {
      for (std::size_t i = 0; i < list->size(); ++i) {
        if ((*list)[i] == offer) return static_cast<int>(i);
      }
    }
    return -1;
  }
};

TEST(ShopDataTest, PackedDateAndKeyOrderAreTheSavedForm) {
  ShopData data;
  data.offerTier = 2;
  data.offerIndex = 1;
  const auto time = GameTesting::LocalTime(2024, 3, 7, 9, 5, 0);
  data.SetRefreshDate(time);
  // A local time is its UTC time in 100 ns ticks since year 1, marked by bit 63.
  const std::int64_t unixTicks = std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count() * 10'000'000;
  EXPECT_EQ(static_cast<std::uint64_t>(data.offerRefreshDate),
            static_cast<std::uint64_t>(unixTicks + 621'355'968'000'000'000) | (std::uint64_t{1} << 63));
  // Bit 63 is the sign bit of the signed field, so the saved number is negative.
  EXPECT_LT(data.offerRefreshDate, 0);
  EXPECT_EQ(data.RefreshDate(), time);
  // Compared as text, so the order of the keys and the absence of spaces are part of the check.
  EXPECT_EQ(data.ToJson(), R"({"offerTier":2,"offerIndex":1,"offerRefreshDate":)" + std::to_string(data.offerRefreshDate) + "}");

  // One field of the wrong type, such as a string or a fraction for an integer, refuses the whole
  // record, just as broken text does.
  for (const char* bad : {"", "[]", "not json", R"({"offerTier":"1"})", R"({"offerIndex":1.5})"}) {
    EXPECT_FALSE(ShopData::Parse(bad).has_value()) << bad;
  }
}

TEST_F(LevelShopOffersTest, FirstStartSavesAFreshRotation) {
  Start();
  const auto data = SavedData();
  EXPECT_EQ(data.offerTier, 0);
  EXPECT_EQ(data.offerIndex, 0);
  EXPECT_EQ(data.RefreshDate(), GameTesting::LocalTime(2024, 3, 8, 9, 5, 0));
  EXPECT_EQ(shop->GetCurrentOffer(), shop->specialOffersTier1[0]);
  // The clock has not moved since the shop was created, so the whole default cooldown of 24 hours
  // is left.
  EXPECT_EQ(shop->OfferRefreshLeftTime(), std::chrono::system_clock::duration(24h));
}

// A damaged record starts a fresh rotation (saved); an index beyond a shortened list wraps.
TEST_F(LevelShopOffersTest, SavedRotationIsCheckedOnLoad) {
  // The index wraps within the list that the tier selects: 5 in a list of two gives 1, -1 in a
  // list of three gives 2, and 4 in a list of three gives 1. The tier is kept as saved, even 7.
  const struct {
    std::string saved;
    int tier, index;
  } cases[] = {
      {"{broken", 0, 0},
      {R"({"offerTier":1,"offerIndex":5,"offerRefreshDate":-1})", 1, 1},
      {R"({"offerTier":0,"offerIndex":-1,"offerRefreshDate":-1})", 0, 2},
      {R"({"offerTier":7,"offerIndex":4,"offerRefreshDate":-1})", 7, 1},  // tier 7 reads the first list
  };
  // CreateShop is left out, so the shop object stays inactive and the loop calls LoadData itself
  // for each record.
  StartRemote();
  MakeLevel();
  FillOffers();
  for (const auto& c : cases) {
    Engine::Prefs::SetString("shop_data", c.saved);
    shop->data.reset();
    shop->LoadData();
    ASSERT_TRUE(shop->data.has_value()) << c.saved;
    EXPECT_EQ(shop->data->offerTier, c.tier) << c.saved;
    EXPECT_EQ(shop->data->offerIndex, c.index) << c.saved;
  }
  // Only the first case fails to parse; an index that has to wrap is corrected without this line.
  EXPECT_EQ(LogCount("The saved special-offer rotation \"shop_data\" does not parse; a new rotation starts."), 1u);
}

TEST_F(LevelShopOffersTest, ExpiredOfferAdvancesOnceAndTiersCycle) {
  Start();
  // Closed for three days: one step, and the new offer lasts a full cooldown from now.
  clock_.Advance(72h);
  // Asking for the offer is what advances an expired rotation: three missed days move the index
  // from 0 to 1, not to 3.
  EXPECT_EQ(shop->GetCurrentOffer(), shop->specialOffersTier1[1]);
  EXPECT_EQ(SavedData().offerIndex, 1);
  // The clock stands at 10 March 09:05, and the new date is counted from there, not from the old
  // expiry.
  EXPECT_EQ(SavedData().RefreshDate(), GameTesting::LocalTime(2024, 3, 11, 9, 5, 0));

  std::vector<int> seen;
  for (int i = 0; i < 3; ++i) {
    clock_.Advance(24h + 1s);
    seen.push_back(OfferPosition(shop->GetCurrentOffer()));
  }
  // Each query comes one second after a full cooldown, so the index steps from 1 to 2, wraps to 0
  // in the list of three and reaches 1 again.
  EXPECT_EQ(seen, (std::vector<int>{2, 0, 1}));
  // Not yet expired: the same offer.
  clock_.Advance(23h);
  EXPECT_EQ(OfferPosition(shop->GetCurrentOffer()), 1);

  // Taking the offer moves up a tier, from the last back to the first.
  shop->HigherOfferTier();
  EXPECT_EQ(shop->GetCurrentOffer(), shop->specialOffersTier2[0]);
  shop->HigherOfferTier();
  EXPECT_EQ(shop->GetCurrentOffer(), shop->specialOffersTier3[0]);
  shop->HigherOfferTier();
  EXPECT_EQ(SavedData().offerTier, 0);
  // The rotation left the first tier at index 1, but each move to another tier starts at that
  // list's first offer.
  EXPECT_EQ(SavedData().offerIndex, 0);
}

TEST_F(LevelShopOffersTest, RemoteTimersApplyAndRefusePeriodsOfZero) {
  Start(R"({"special_offer_refresh_cooldown": "0", "special_offer_time_from_launch_show": "120",
            "special_offer_time_between_show": "abc"})");
  // The refused zero leaves the default of 24, "120" is taken, and "abc", which is no number,
  // leaves 300.
  EXPECT_EQ(shop->refreshCooldownInHours, 24);
  EXPECT_FLOAT_EQ(shop->timeFromLaunchToShowOffer, 120.0f);
  EXPECT_FLOAT_EQ(shop->timeBetweenOfferShow, 300.0f);
  EXPECT_EQ(LogCount("Remote value \"special_offer_refresh_cooldown\" = 0 is refused (a period must be above 0); the "
                     "current value stays."),
            1u);
}

// Values that arrive after the start apply then; the record made before keeps the default cooldown.
TEST_F(LevelShopOffersTest, RemoteTimersArrivingLaterApplyOnce) {
  WriteRemote(R"({"special_offer_refresh_cooldown": "48"})");
  // Initialised without waiting, so the shop starts before the remote values are ready and uses
  // the default of 24 hours.
  Velmora::Core::Initialize();
  MakeLevel();
  FillOffers();
  ASSERT_FALSE(Game::RemoteConfig::IsReady());
  CreateShop();
  EXPECT_EQ(SavedData().RefreshDate(), GameTesting::LocalTime(2024, 3, 8, 9, 5, 0));
  ASSERT_TRUE(PumpUntil([this] { return RemoteService()->IsRemoteConfigInitialized(); }));
  Fetch();
  EXPECT_EQ(shop->refreshCooldownInHours, 48);
  // The new cooldown alone does not touch the saved date; refreshing writes a new one, 48 hours
  // after 7 March 09:05.
  shop->RefreshOffer();
  EXPECT_EQ(SavedData().RefreshDate(), GameTesting::LocalTime(2024, 3, 9, 9, 5, 0));
}

class OfferPopupTest : public LevelShopOffersTest {
 protected:
  void StartScene(bool interstitialTimerFar = true) {
    Start();
    auto& menuObject = Engine::SceneObject::Create("MainWindow");
    menu = &menuObject.AddComponent<TestMainWindow>();
    menu->Initialize();
    offers = &Engine::SceneObject::Create("SpecialOfferWindow").AddComponent<TestOfferScreen>();
    if (interstitialTimerFar) {
      // A long interstitial period with a restarted counter keeps that advertisement far off, so
      // only the popup's own timing decides.
      auto& ads = AdsConfig::Instance();
      ads.timeBetweenInterstitial = 100000.0f;
      ads.ResetInterstitialCounter();
    }
    world_.StepFrames(1, 0.02);
  }
  // The main menu shown after the given time since the scene started.
  bool ShowMenuAt(std::chrono::seconds sinceStart) {
    // Times are absolute from the scene start, so successive calls do not add up.
    clock_.SetWall(start_ + sinceStart);
    const auto before = offers->shown.size();
    // The menu may still be visible from the last call; hiding it first makes the next Show a real
    // change.
    menu->Hide(false);
    menu->Show(false);
    return offers->shown.size() > before;
  }

  // Must match the start time of the fixture's clock_, or all the popup times shift.
  Engine::Clock::WallTime start_ = GameTesting::LocalTime(2024, 3, 7, 9, 5, 0);
  TestMainWindow* menu = nullptr;
  TestOfferScreen* offers = nullptr;
};

// Both limits are exclusive: 400 s is too early and 401 s is not; the next popup counts from
// there, so 701 s is too early and 702 s is not.
TEST_F(OfferPopupTest, FirstPopupAfter400SecondsThenEvery300) {
  StartScene();
  EXPECT_FALSE(ShowMenuAt(10s));
  EXPECT_FALSE(ShowMenuAt(400s));
  EXPECT_TRUE(ShowMenuAt(401s));
  EXPECT_EQ(offers->shown.back(), shop->GetCurrentOffer());
  EXPECT_EQ(offers->back, menu);
  EXPECT_TRUE(menu->IsHidden());
  EXPECT_TRUE(shop->wasShownInThisSession);
  EXPECT_FALSE(ShowMenuAt(701s));
  EXPECT_TRUE(ShowMenuAt(702s));
}

TEST_F(OfferPopupTest, NoPopupWhileTheInterstitialIsDueOrAllCarsAreOwned) {
  StartScene(false);
  EXPECT_FALSE(ShowMenuAt(1000s));  // the interstitial timer never ran: due
  auto& ads = AdsConfig::Instance();
  ads.timeBetweenInterstitial = 2.0f;  // runs out within 3 s
  ads.ResetInterstitialCounter();
  EXPECT_FALSE(ShowMenuAt(1000s));
  ads.timeBetweenInterstitial = 100000.0f;
  ads.ResetInterstitialCounter();
  // Time and interstitial no longer stand in the way here, so owning the whole catalogue is what
  // holds the popup back.
  for (const auto& car : shop->carsLoadSettings) player->AddCar(car->uniqueName);
  EXPECT_FALSE(ShowMenuAt(1000s));
}

TEST_F(OfferPopupTest, NoOfferWindowInTheSceneSkipsThePopup) {
  StartScene();
  Engine::Destroy(offers->GameObject());
  // ShowMenuAt reads this pointer, so the test hides and shows the menu directly from here on.
  offers = nullptr;
  world_.StepFrames(1, 0.02);
  clock_.SetWall(start_ + 500s);
  menu->Hide(false);
  menu->Show(false);
  EXPECT_FALSE(menu->IsHidden());
  // A skipped popup does not count as shown, and the menu stays visible with nothing in its place.
  EXPECT_FALSE(shop->wasShownInThisSession);
}

}  // namespace
