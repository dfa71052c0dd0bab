// The player's walk through the shop and the garage on the whole gameplay scene, only by presses on
// the screen: a currency pack and a skin bought, another car chosen and the garage's production
// collected, the preference file opened afresh after each step to see that the profile kept it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/scene/scene_functions.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/duel/car/car_load_setting.h"
#include "game/duel/car/car_skin.h"
#include "game/foundation/data/user_data_manager.h"
#include "game/foundation/startup/bootstrap.h"
#include "game/screens/cars/select_car_skin_item.h"
#include "game/screens/cars/select_car_window.h"
#include "game/screens/cars/select_car_window_item.h"
#include "game/screens/garage/garage_statistics.h"
#include "game/screens/garage/server_time.h"
#include "game/screens/shop/shop_items.h"
#include "game/screens/shop/shop_window.h"
#include "game/screens/shop/shop_window_items.h"
#include "game/screens/top_bar/bottom_view.h"
#include "game/screens/top_bar/top_bar_window.h"
#include "sdk/ads/utils/connectivity_probe.h"
#include "tests/game/screens/flow/flow_fixture.h"
#include "tests/peers/http_peer.h"

namespace GameTesting {
namespace {

using Game::Screens::GarageStatistics;
using Game::Screens::SelectCarSkinItem;
using Game::Screens::SelectCarWindow;
using Game::Screens::SelectCarWindowItem;

// The day the server's clock reads; its hour is moved ahead by the test.
constexpr int kServerStartHour = 8;
// More than the garage's production period: a whole period's yield is ready.
constexpr int kHoursAhead = 9;

class ProfileFlowTest : public GameplayFlowTest {
 protected:
  ProfileFlowTest() {
    peer_.Reply("GET", "/online", TestPeers::HttpReply::Text("ok"));
    peer_.Respond("GET", std::string(Game::Screens::ServerTimePage::kPath), [this](const TestPeers::RecordedRequest&) {
      return TestPeers::HttpReply::Text(ServerDate(kServerStartHour + hoursAhead_.load()));
    });
    Platform::DesktopSettings::SetForTests(std::string(Tallwick::Zestplay::Utils::kConnectivityProbeSetting),
                                           peer_.Url("/online"));
    Platform::DesktopSettings::SetForTests(std::string(Game::Screens::ServerTimePage::kAddressSetting), peer_.Url(""));
  }

  static std::string ServerDate(int hour) {
    char text[32];
    std::snprintf(text, sizeof text, "2026-12-28T%02d:00:00Z", hour);
    return text;
  }

  // A returning player (the bottom bar shows from the start) who owns two cars and nothing else yet.
  static void ReturningPlayerWithTwoCars() {
    UserDataManager::Instance().Save(Bootstrap::SessionsCountDataKey, 1);
    Bootstrap::ResetSessionCounter();
    Game::Player::PlayerData profile;
    profile.carName = "Digger";
    profile.selectedSkin = "Default";
    profile.unlockedCars = {"Digger", "Racer"};
    profile.ownedSkins = {"Default"};
    Engine::Prefs::SetString(std::string(Game::Player::PlayerFacade::kSaveKey), profile.Serialize());
  }

  template <typename Component>
  static std::vector<Component*> ActiveUnder(Utils::UI::Window& window) {
    std::vector<Component*> found;
    for (auto* component : window.GameObject().GetComponentsInChildren<Component>(false)) found.push_back(component);
    return found;
  }

  // The first row from the top that sells that currency.
  Game::Shop::ShopWindowCurrencyItem* PackRow(Game::Shop::CurrencyPack::CurrencyType type) {
    for (auto* row : ActiveUnder<Game::Shop::ShopWindowCurrencyItem>(*Game::Shop::ShopWindow::Instance())) {
      if (row->CurrentPack && row->CurrentPack->type == type) return row;
    }
    return nullptr;
  }
  SelectCarSkinItem* SkinEntry(const std::string& name) {
    for (auto* entry : ActiveUnder<SelectCarSkinItem>(*SelectCarWindow::Instance())) {
      if (entry->Skin() && entry->Skin()->name == name) return entry;
    }
    return nullptr;
  }
  SelectCarWindowItem* CarEntry(const std::string& name) {
    for (auto* entry : ActiveUnder<SelectCarWindowItem>(*SelectCarWindow::Instance())) {
      if (entry->currentCar() && entry->currentCar()->uniqueName == name) return entry;
    }
    return nullptr;
  }

  static std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
  }

  TestPeers::HttpPeer peer_;
  std::atomic<int> hoursAhead_{0};
};

TEST_F(ProfileFlowTest, APackASkinACarAndTheGaragesProductionEachReachTheSavedProfile) {
  ReturningPlayerWithTwoCars();
  StartGame();
  auto* top = Game::Screens::TopBarWindow::Instance();
  auto* bottom = Game::Screens::BottomView::Instance();
  auto* shop = Game::Shop::ShopWindow::Instance();
  auto* cars = SelectCarWindow::Instance();
  auto* production = Engine::FindObjectOfType<GarageStatistics>(true);
  ASSERT_TRUE(top && bottom && shop && cars && production);
  ASSERT_TRUE(FramesUntil([&] { return level->IsConfigReady() && MenuShown() && Shown(bottom); }, 15.0));
  // The production clock starts with the first answer of the server, before the garage is opened.
  ASSERT_TRUE(FramesUntilAnswered([&] { return production->IsConnected(); }));
  const auto started = production->lastCollectedCoinsTime();
  ASSERT_TRUE(started);
  EXPECT_EQ(Game::Screens::ToDateTime(*started).hour, kServerStartHour);
  const std::int32_t startCash = player->Cash();
  const std::int32_t startGems = player->Gems();

  // The shop, through the bottom bar: its rows once the connection probe has answered.
  Click(*bottom, "ShopButton");
  ASSERT_TRUE(FramesUntil([&] { return Shown(shop); }, 5.0));
  ASSERT_TRUE(FramesUntilAnswered([&] { return !shop->loadingObject->ActiveSelf(); }));
  ASSERT_TRUE(shop->content->GameObject().ActiveSelf()) << "the probe found the peer";
  auto* pack = PackRow(Game::Shop::CurrencyPack::CurrencyType::Cash);
  ASSERT_NE(pack, nullptr);
  const std::int32_t bought = pack->CurrentPack->value();
  ASSERT_GT(bought, 0);
  EXPECT_EQ(pack->valueText->GetText(), std::to_string(bought));
  Click(pack->button->GameObject());
  const std::int32_t cash = startCash + bought;
  EXPECT_EQ(player->Cash(), cash);
  ASSERT_TRUE(FramesUntil([&] { return top->CashText()->GetText() == Game::Screens::TopBarWindow::CashText(cash); }, 5.0))
      << "the flight ends on the wallet's total";
  auto saved = ReopenedProfile();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->cash, cash);
  EXPECT_EQ(saved->gems, startGems);

  // The skins page of the garage: the cheapest skin bought for cash and put on.
  Click(*bottom, "GarageButton");
  ASSERT_TRUE(FramesUntil([&] { return Shown(cars) && shop->IsHidden(); }, 5.0));
  Click(*cars, "SkinsTab");
  auto* skin = SkinEntry("Striped");
  ASSERT_NE(skin, nullptr) << "the skins page shows after its tab";
  ASSERT_EQ(skin->buttonState(), SelectCarSkinItem::ButtonState::Affordable);
  const std::string carName = player->carName();
  const std::int32_t price = skin->Skin()->Price({carName, nullptr});
  ASSERT_GT(price, 0);
  ASSERT_NE(skin->button(), nullptr);
  Click(skin->button()->GameObject());
  EXPECT_EQ(skin->buttonState(), SelectCarSkinItem::ButtonState::Selected);
  EXPECT_EQ(player->Cash(), cash - price);
  saved = ReopenedProfile();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->cash, cash - price);
  EXPECT_EQ(Sorted(saved->ownedSkins), (std::vector<std::string>{"Default", "Striped"}));
  EXPECT_EQ(saved->selectedSkin, "Striped");
  EXPECT_EQ(AnalyticsEventsNamed("skin_bought_Striped").size(), 1u);

  // The cars page: the other owned car chosen, wearing the skin just bought.
  Click(*cars, "CarsTab");
  auto* racer = CarEntry("Racer");
  ASSERT_NE(racer, nullptr);
  ASSERT_TRUE(racer->IsUnlocked());
  Click(racer->GameObject());
  ASSERT_TRUE(FramesUntil([&] { return player->carName() == "Racer" && racer->IsSelected(); }, 5.0));
  saved = ReopenedProfile();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->carName, "Racer");
  EXPECT_EQ(saved->selectedSkin, "Striped") << "the new car keeps the selected skin";
  EXPECT_EQ(Sorted(saved->unlockedCars), (std::vector<std::string>{"Digger", "Racer"}));

  // The server's clock moves on past a whole period; the garage's next check, while it shows,
  // finds the period's yield ready, and the collect button pays it out.
  hoursAhead_ = kHoursAhead;
  ASSERT_TRUE(FramesUntilAnswered([&] { return production->collectButton->IsInteractable(); }, std::chrono::seconds(60)));
  const std::int32_t coins = production->CoinsProduction();
  const std::int32_t gems = production->GemsProduction();
  ASSERT_GT(coins, 0);
  EXPECT_EQ(production->coinsToCollect->GetText(), std::to_string(coins));
  const std::int32_t cashBefore = player->Cash();
  const std::int32_t gemsBefore = player->Gems();
  Click(*FindUnder(cars->Transform(), "Collect"));
  ASSERT_TRUE(FramesUntil([&] { return player->Cash() == cashBefore + coins && player->Gems() == gemsBefore + gems; }, 5.0));
  EXPECT_FALSE(production->collectButton->IsInteractable()) << "nothing is left to collect";
  saved = ReopenedProfile();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->cash, cashBefore + coins);
  EXPECT_EQ(saved->gems, gemsBefore + gems);
  // The collection restarts both clocks at the server's time (plus the few local seconds since
  // its answer), as saved to the second.
  for (const auto key : {GarageStatistics::kCollectedCoinsKey, GarageStatistics::kCollectedGemsKey}) {
    SCOPED_TRACE(std::string(key));
    const auto collected = UserDataManager::Instance().LoadDateTime(key);
    ASSERT_TRUE(collected);
    EXPECT_EQ(collected->year, 2026);
    EXPECT_EQ(collected->day, 28);
    EXPECT_EQ(collected->hour, kServerStartHour + kHoursAhead);
    EXPECT_EQ(collected->minute, 0);
    EXPECT_LT(collected->second, 15);
  }
  const float sinceCollected = Engine::Prefs::GetFloat(std::string(GarageStatistics::kCoinsProducedKey), -1.0f);
  EXPECT_GE(sinceCollected, 0.0f);
  EXPECT_LT(sinceCollected, 1.0f) << "the period starts over from the collection";

  Click(*cars, "Close");
  ASSERT_TRUE(FramesUntil([&] { return MenuShown() && cars->IsHidden(); }, 5.0));
  EXPECT_EQ(logs_.Count(Engine::LogKind::Exception), 0u);
}

}  // namespace
}  // namespace GameTesting
