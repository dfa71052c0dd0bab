/*
 * Checks the skins page: the order of its entries, what an entry's button offers, and what a press
 * does. The fixture starts the level, fills the shop with a small catalogue, builds the shop
 * screen and the window, and turns the page on. A button's state is worked out on a refresh from
 * the cash, the owned skins and a remote switch, so tests change those and then refresh before
 * they look. Outcomes are read from the player, the stored profile, the analytics events and the
 * recorded skin changes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/storage/prefs.h"
#include "game/duel/car/car_skin.h"
#include "platform/desktop/desktop_mediation_sdk.h"
#include "tests/game/screens/cars/cars_fixture.h"

namespace {

using Game::Car::CarSkin;
using Game::Screens::SelectCarSkinItem;
using State = SelectCarSkinItem::ButtonState;
using Strings = std::vector<std::string>;

// The name doubles as the key under which a colour skin is owned. With byAd false the entry cannot
// fall back on a video when cash is short. The two colours are fixed because the preview test
// looks for the same values on the swatches.
std::shared_ptr<CarSkin> MakeSkin(const char* name, std::int32_t price, CarSkin::Type type = CarSkin::Type::Color,
                                  bool byAd = true) {
  auto skin = std::make_shared<CarSkin>();
  skin->name = name;
  skin->price = price;
  skin->type = type;
  skin->canBeBoughtByAd = byAd;
  skin->body1.color = {0.1f, 0.2f, 0.3f, 1.0f};
  skin->body2.color = {0.4f, 0.5f, 0.6f, 1.0f};
  return skin;
}

// Reads the store, not the live player. When nothing readable is saved it returns a default
// profile, so callers can use the result without testing it first.
Game::Player::PlayerData SavedProfile() {
  auto saved = Game::Player::PlayerData::Parse(Engine::Prefs::GetString(Game::Player::PlayerFacade::kSaveKey));
  return saved ? *saved : Game::Player::PlayerData{};
}

class SkinsListTest : public GameTesting::CarsTest {
 protected:
  // The catalogue Red 300, Blue 100, the special skin, Gold 300, Black 500, the default skin.
  void Start(bool withAds = false, const std::string& remote = "") {
    if (withAds) WriteRules(R"({"videoAdsConfigs": [{"placement": "Skin", "type": "BuySkin"}]})");
    StartLevel(withAds, remote);
    special = screens->specialSkin;
    special->name = "Special";
    special->type = CarSkin::Type::Special;
    // The entry is expected to ask the model's 250, so this 900 would give away a price taken from
    // the skin itself.
    special->price = 900;
    model->specialSkinPrice = 250;
    model->specialSkinCanBeUnlockedByAd = false;
    // The shown order differs from this one: the default and special skins are listed first
    // wherever they stand here, and Gold, which ties with Red at 300, is listed before it.
    shop->shopSkins = {MakeSkin("Red", 300), MakeSkin("Blue", 100), special, MakeSkin("Gold", 300),
                       MakeSkin("Black", 500, CarSkin::Type::Color, false), defaultSkin};
    MakeShopScreen();
    MakeWindow();
    Step(1);
    // The garage's tab shows the page.
    skinsList->GameObject().SetActive(true);
  }

  // The entries as the screen shows them, top first.
  std::vector<SelectCarSkinItem*> Shown() const {
    std::vector<SelectCarSkinItem*> shown;
    // Inactive objects are searched too, and then the entry's own flag decides. Entries are
    // therefore found even while the page around them is switched off, as in the waiting test.
    for (auto* item : skinsList->content->GameObject().GetComponentsInChildren<SelectCarSkinItem>(true)) {
      if (item->GameObject().ActiveSelf()) shown.push_back(item);
    }
    return shown;
  }
  // Throws on an unknown name, so a missing entry fails the test with that name in the message. It
  // hides the base fixture's Entry, which finds cars; a test that needs that one must write
  // CarsTest::Entry.
  SelectCarSkinItem& Entry(const std::string& name) const {
    for (auto* item : Shown()) {
      if (item->Skin()->name == name) return *item;
    }
    throw std::runtime_error("no entry for " + name);
  }
  // Needed after cash or ownership is changed directly on the player, because the buttons keep the
  // state of their last refresh.
  void Refresh() { skinsList->RefreshItems(); }
  std::string Label(const std::string& name) const { return Entry(name).buttonText->GetText(); }

  std::shared_ptr<CarSkin> special;
};

TEST_F(SkinsListTest, ShowsDefaultAndSpecialFirstThenTheCheapest) {
  Start();
  ASSERT_TRUE(skinsList->IsInited());
  Strings names;
  for (auto* item : Shown()) names.push_back(item->Skin()->name);
  EXPECT_EQ(names, (Strings{"Stock", "Special", "Blue", "Gold", "Red", "Black"}));
}

// The list waits for the level's first fight and then for the player's car model.
TEST_F(SkinsListTest, WaitsForTheLevelAndThePlayersCar) {
  // Start is not used here, since it turns the page on and this test expects the page to stay off
  // until the tabs show it.
  StartLevel();
  duel->ready = false;
  facade->car = nullptr;
  shop->shopSkins = {MakeSkin("Red", 300)};
  MakeWindow();
  Step(1);
  EXPECT_FALSE(skinsList->IsInited());
  // This meets the first of the two conditions: the list is set up, but with no car in the facade
  // it stays empty.
  duel->mapAndOpponentSelected.Raise();
  EXPECT_TRUE(skinsList->IsInited());
  EXPECT_FALSE(skinsList->GameObject().ActiveSelf()) << "the tabs show the page";
  EXPECT_TRUE(Shown().empty());
  facade->car = model;
  facade->CarChanged.Raise(*model);
  EXPECT_EQ(Shown().size(), 3u) << "Red, the special skin and the default skin";
  facade->CarChanged.Raise(*model);
  EXPECT_EQ(Shown().size(), 3u) << "listed once";
}

// The first state that applies, by wallet, collection and the remote video switch.
struct ButtonCase {
  const char* remote;
  std::int32_t cash;
  const char* skin;
  State state;
  const char* label;  // for the states with a price
};

class SkinButtonTest : public SkinsListTest, public testing::WithParamInterface<ButtonCase> {};

TEST_P(SkinButtonTest, FollowsWalletCollectionAndVideoSwitch) {
  const ButtonCase& c = GetParam();
  Start(false, c.remote);
  SetCash(c.cash);
  Refresh();
  auto& item = Entry(c.skin);
  EXPECT_EQ(item.buttonState(), c.state);
  const bool video = c.state == State::Video;
  EXPECT_EQ(item.adButtonText->ActiveSelf(), video);
  EXPECT_EQ(item.normalButtonText->ActiveSelf(), !video);
  // A skin that is too dear keeps a live button, because its press leads to the shop.
  EXPECT_EQ(item.button()->Interactable(), c.state != State::Selected);
  if (c.label) {
    EXPECT_EQ(item.buttonText->GetText(), c.label);
    EXPECT_EQ(item.buttonText->color, c.state == State::TooDear ? item.notEnoughMoneyColor : item.normalButtonColor);
  }
}

// The price boundary is inclusive: 100 cash buys Blue at 100, while 99 falls back to a video. Of
// the switch texts tried, just the exact FALSE turns that fallback off; lower case or an empty
// value leaves it on. Black and Special are not offered for a video, so at 0 cash they are too
// dear even with the switch on.
INSTANTIATE_TEST_SUITE_P(
    States, SkinButtonTest,
    testing::Values(ButtonCase{"", 150, "Blue", State::Affordable, "100<sprite=0>"},
                    ButtonCase{"", 100, "Blue", State::Affordable, "100<sprite=0>"},
                    ButtonCase{"", 99, "Blue", State::Video, nullptr},
                    ButtonCase{R"({"can_buy_skin_by_rewarded_video": "false"})", 99, "Blue", State::Video, nullptr},
                    ButtonCase{R"({"can_buy_skin_by_rewarded_video": ""})", 99, "Blue", State::Video, nullptr},
                    ButtonCase{R"({"can_buy_skin_by_rewarded_video": "FALSE"})", 99, "Blue", State::TooDear,
                               "100<sprite=0>"},
                    ButtonCase{"", 0, "Black", State::TooDear, "500<sprite=0>"},
                    ButtonCase{"", 0, "Stock", State::Selected, nullptr},
                    ButtonCase{"", 300, "Special", State::Affordable, "250<sprite=0>"},
                    ButtonCase{"", 0, "Special", State::TooDear, "250<sprite=0>"}));

TEST_F(SkinsListTest, SelectedAndOwnedEntriesReadAsSuch) {
  Start();
  auto& stock = Entry("Stock");
  EXPECT_EQ(stock.buttonText->GetText(), "Selected");
  EXPECT_FALSE(stock.button()->Interactable());
  EXPECT_TRUE(stock.selectedBg->ActiveSelf());
  EXPECT_FALSE(stock.ButtonImage->ActiveSelf());
  EXPECT_EQ(stock.content->LocalScale(), glm::vec3(1.0f));
  auto& red = Entry("Red");
  EXPECT_FALSE(red.selectedBg->ActiveSelf());
  EXPECT_EQ(red.content->LocalScale(), glm::vec3(0.8f));
  // Previews by type: colour swatches for a colour skin, the car's own look for the others.
  EXPECT_TRUE(red.colorSkinBg->ActiveSelf());
  EXPECT_FALSE(red.defaultSpecialSkinBg->ActiveSelf());
  EXPECT_EQ(red.firstColor->color, (Engine::Color{0.1f, 0.2f, 0.3f, 1.0f}));
  EXPECT_EQ(red.secondColor->color, (Engine::Color{0.4f, 0.5f, 0.6f, 1.0f}));
  EXPECT_TRUE(stock.defaultSpecialSkinBg->ActiveSelf());
  EXPECT_FALSE(stock.colorSkinBg->ActiveSelf());

  // Position 2 follows from the listing order Stock, Special, Blue. Bought this way the skin is
  // owned but not worn, so its button reads "Select" until it is pressed.
  player->BuySkin(*Shown()[2]->Skin(), true);  // Blue
  Refresh();
  EXPECT_EQ(Label("Blue"), "Select");
  Entry("Blue").button()->Press();
  ASSERT_EQ(screens->skinChanges.size(), 1u);
  EXPECT_EQ(screens->skinChanges[0]->name, "Blue");
}

TEST_F(SkinsListTest, BuyingPaysPutsTheSkinOnAndReportsIt) {
  Start();
  SetCash(350);
  Refresh();
  Entry("Red").button()->Press();
  EXPECT_EQ(player->Cash(), 50);
  EXPECT_TRUE(player->IsSkinOwned("Red"));
  EXPECT_TRUE(player->HaveNewSkin());
  ASSERT_EQ(screens->skinChanges.size(), 1u);
  EXPECT_EQ(screens->skinChanges[0]->name, "Red");
  EXPECT_EQ(SavedProfile().cash, 50);
  EXPECT_EQ(AnalyticsEventsNamed("skin_bought_Red").size(), 1u);
  // Refreshed: Gold (300) is now too dear for the 50 left.
  EXPECT_EQ(Entry("Gold").buttonState(), State::Video);
}

// Cash spent elsewhere between the button's refresh and the press buys nothing, keeps the skin on
// the car, reports nothing, and sends the player to the shop.
TEST_F(SkinsListTest, ABuyThatCashNoLongerCoversChangesNothingAndOpensTheShop) {
  Start();
  SetCash(350);
  Refresh();
  auto& red = Entry("Red");
  ASSERT_EQ(red.buttonState(), State::Affordable);
  // No refresh follows, so the button still offers the 300 purchase with 50 in the wallet. The
  // press has to test the cash again, and its failure also brings the button's state up to date.
  player->AddCash(-300);
  red.button()->Press();
  EXPECT_EQ(player->Cash(), 50);
  EXPECT_FALSE(player->IsSkinOwned("Red"));
  EXPECT_EQ(player->selectedSkin(), "Stock");
  EXPECT_TRUE(screens->skinChanges.empty());
  EXPECT_TRUE(AnalyticsEventsNamed("skin_bought_Red").empty());
  EXPECT_NE(red.buttonState(), State::Affordable);
  EXPECT_FALSE(shopWindow->IsHidden());
}

TEST_F(SkinsListTest, TooDearOpensTheShop) {
  Start(false, R"({"can_buy_skin_by_rewarded_video": "FALSE"})");
  ASSERT_TRUE(shopWindow->IsHidden());
  Entry("Black").button()->Press();
  EXPECT_FALSE(shopWindow->IsHidden());
  EXPECT_FALSE(player->IsSkinOwned("Black"));
}

// The special skin is owned car by car and costs what the current model asks.
TEST_F(SkinsListTest, TheSpecialSkinIsBoughtForTheCurrentCarOnly) {
  Start();
  // 300 - 250 leaves 50, which then covers the 40 that the other car's model asks.
  SetCash(300);
  Refresh();
  Entry("Special").button()->Press();
  EXPECT_EQ(player->Cash(), 50);
  // Ownership is kept under the skin's name joined to the car's, which is why the special skin
  // counts as not owned once Racer is the current car.
  EXPECT_TRUE(player->IsSkinOwned("Special_Digger"));
  EXPECT_EQ(AnalyticsEventsNamed("skin_bought_Special_Digger").size(), 1u);

  // Another car: its special skin is not owned, and the car pictures follow the new model.
  player->AddCar("Racer");
  ShowWindow();
  auto& racerModel = Engine::SceneObject::Create("RacerModel").AddComponent<Game::Car::CarObject>();
  racerModel.specialSkinPrice = 40;
  pictures.clear();
  // The load is held so that the player and the facade can be moved to Racer before the callback
  // runs; the entries then take their price and pictures from the new model.
  screens->holdLoads = true;
  CarsTest::Entry("Racer").button->Press();
  player->ChangeCar("Racer");
  facade->car = &racerModel;
  screens->pendingLoads.at(0)();
  EXPECT_EQ(Entry("Special").buttonState(), State::Affordable);
  EXPECT_EQ(Label("Special"), "40<sprite=0>");
  ASSERT_EQ(pictures.size(), 2u) << "only the default and special previews follow the car";
  EXPECT_EQ(pictures[0].model, &racerModel);
  EXPECT_EQ(pictures[1].model, &racerModel);
}

// A watched video grants the skin without payment; one that is not watched grants nothing.
TEST_F(SkinsListTest, AWatchedVideoGrantsTheSkin) {
  Start(true);
  clock_.Advance(std::chrono::seconds(5));
  SetCash(0);
  Refresh();
  auto& blue = Entry("Blue");
  ASSERT_EQ(blue.buttonState(), State::Video);
  blue.button()->Press();
  Step(2);
  EXPECT_FALSE(player->IsSkinOwned("Blue"));
  ASSERT_TRUE(Platform::DesktopMediationSdk::Instance().CloseFullscreen());
  StepSeconds(1.5);
  EXPECT_TRUE(player->IsSkinOwned("Blue"));
  EXPECT_EQ(player->Cash(), 0);
  ASSERT_EQ(screens->skinChanges.size(), 1u);
  EXPECT_EQ(screens->skinChanges[0]->name, "Blue");
  // A skin from a video is logged under its own event name and the purchase event stays silent, so
  // the two can be counted apart.
  EXPECT_EQ(AnalyticsEventsNamed("skin_bought_by_ad_Blue").size(), 1u);
  EXPECT_TRUE(AnalyticsEventsNamed("skin_bought_Blue").empty());
}

TEST_F(SkinsListTest, AVideoThatFailsGrantsNothing) {
  Start(false);
  // With no cash Blue offers a video, and with no ad network that video fails, so the press ends
  // with nothing owned, worn or logged.
  SetCash(0);
  Refresh();
  Entry("Blue").button()->Press();
  Step(10);
  EXPECT_FALSE(player->IsSkinOwned("Blue"));
  EXPECT_TRUE(screens->skinChanges.empty());
  EXPECT_TRUE(AnalyticsEventsNamed("skin_bought_by_ad_Blue").empty());
}

}  // namespace
