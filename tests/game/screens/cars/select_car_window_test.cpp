/*
 * Drives the garage window through showing, choosing, unlocking and closing, and compares what the
 * player sees with what the level and the profile are told. A test starts the level, makes the
 * window, changes the player's cars and then shows the window, because the list is built at that
 * moment. Presses on entries reach a recording screens object, whose car changes and held load
 * callbacks the tests inspect. The last two tests leave the list and cover the new-car dot and the
 * page tabs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/ui/sprite.h"
#include "game/duel/car/car_load_setting.h"
#include "game/screens/cars/new_car_skin_red_dot.h"
#include "game/screens/cars/select_car_tabs.h"
#include "platform/desktop/desktop_mediation_sdk.h"
#include "tests/game/screens/cars/cars_fixture.h"

namespace {

using Game::Screens::SelectCarWindow;
using Strings = std::vector<std::string>;

class SelectCarWindowTest : public GameTesting::CarsTest {
 protected:
  void Start(bool withAds = false) {
    // The rules go in before the level starts, so the TryCar placement is configured by the time
    // ads come up.
    if (withAds) WriteRules(R"({"videoAdsConfigs": [{"placement": "TryCar", "type": "TryCar"}]})");
    StartLevel(withAds);
    MakeWindow();
    Step(1);
  }
};

// Twelve cars, nine listed: the owned ones in catalogue order, then the first locked ones; the
// parent fits the nine, each entry 10 below the last.
TEST_F(SelectCarWindowTest, ListsOwnedCarsFirstUpToAPage) {
  Start();
  player->AddCar("Tank");
  player->AddCar("Buggy");
  ShowWindow();
  // The mark after a name gives the entry's state: * selected, + owned, - locked, with t added
  // when the try button shows. Tank was added before Buggy, yet Buggy comes first because the
  // catalogue has it first.
  EXPECT_EQ(Listed(), (Strings{"Digger*", "Buggy+", "Tank+", "Racer-", "Hauler-", "Pickup-", "Van-", "Jeep-", "Truck-"}));
  EXPECT_FLOAT_EQ(window->itemsParent->Rect().height, 9 * (kItemHeight + 10.0f));
  EXPECT_FLOAT_EQ(window->itemsParent->Rect().width, 320.0f);
  const auto& listed = window->pool().ReleasedItems();
  for (std::size_t i = 0; i < listed.size(); ++i) {
    // Steps of 110 down from -30: entry 0 sits at -30 and entry 8 at -30 - 880 = -910.
    EXPECT_EQ(listed[i]->rectTransform()->AnchoredPosition(), glm::vec2(5.0f, -30.0f - 110.0f * static_cast<float>(i)));
  }
  EXPECT_EQ(window->selectedItem(), &Entry("Digger"));
  EXPECT_EQ(carChangedWith, (std::vector<Game::Car::CarObject*>{model})) << "one report per showing";

  // Each look: label, colour, scale, picture tint, and whether the entry can be pressed.
  struct Look {
    const char* car;
    const char* label;
    Engine::Color color;
    float scale;
    Engine::Color picture;
    bool pressable;
  };
  const Engine::Color black = Engine::Color::Black(), white = Engine::Color::White();
  // The selected entry alone is drawn at full size. It stays pressable, which a later test uses to
  // load the same car again, while a locked one shows its picture as a black shape.
  for (const Look& look : {Look{"Digger", "Selected", {1.0f, 0.9215686f, 0.01568628f, 1.0f}, 1.0f, white, true},
                           Look{"Tank", "Owned", {0.0f, 1.0f, 0.0f, 1.0f}, 0.8f, white, true},
                           Look{"Racer", "Locked", {0.5f, 0.5f, 0.5f, 1.0f}, 0.8f, black, false}}) {
    SCOPED_TRACE(look.car);
    auto& item = Entry(look.car);
    EXPECT_EQ(item.text->GetText(), look.label);
    EXPECT_EQ(item.text->color, look.color);
    EXPECT_EQ(item.content->LocalScale(), glm::vec3(look.scale));
    EXPECT_EQ(item.carImage->color, look.picture);
    EXPECT_EQ(item.button->Interactable(), look.pressable);
  }
  EXPECT_EQ(Entry("Digger").backgroundImage->sprite, Entry("Digger").selectedBgSprite);
  EXPECT_EQ(Entry("Racer").backgroundImage->sprite, Entry("Racer").lockedBgSprite);

  // Shown again: rebuilt from the pool, reported again.
  window->Hide();
  Step(10);
  ShowWindow();
  EXPECT_EQ(Listed().size(), 9u);
  EXPECT_EQ(window->pool().FreeItems(), 0) << "the same nine entries come back";
  EXPECT_EQ(carChangedWith.size(), 2u);
}

// The page is cut by count, without making room for the selected car: with Digger and Tank owned
// and one place, Digger takes it and Tank has no entry. With no entry selected, no car is reported
// either.
TEST_F(SelectCarWindowTest, ASelectedCarBeyondThePageSelectsNothing) {
  Start();
  player->AddCar("Tank");
  player->ChangeCar("Tank");
  window->itemsOnPage = 1;
  ShowWindow();
  EXPECT_EQ(Listed(), (Strings{"Digger+"}));
  EXPECT_EQ(window->selectedItem(), nullptr);
  EXPECT_TRUE(carChangedWith.empty());

  window->Hide();
  Step(10);
  // A page of zero is valid: the list is empty and its parent has no height.
  window->itemsOnPage = 0;
  ShowWindow();
  EXPECT_TRUE(Listed().empty());
  EXPECT_FLOAT_EQ(window->itemsParent->Rect().height, 0.0f);
}

// Choosing moves the selection and loads the car without the ownership test; the car is reported
// once its model is in place, not before.
TEST_F(SelectCarWindowTest, ChoosingACarLoadsItAndReportsItWhenLoaded) {
  Start();
  player->AddCar("Hauler");
  ShowWindow();
  // A held load keeps its completion callback in pendingLoads, so the test can look at the time
  // between the press and the model's arrival.
  screens->holdLoads = true;
  Entry("Hauler").button->Press();
  // The mark moves at the press, while the load is still pending. Hauler stands ahead of Racer,
  // which precedes it in the catalogue, because Hauler is owned.
  EXPECT_EQ(Listed(), (Strings{"Digger+", "Hauler*", "Racer-", "Buggy-", "Pickup-", "Tank-", "Van-", "Jeep-", "Truck-"}));
  ASSERT_EQ(screens->carChanges.size(), 1u);
  EXPECT_EQ(screens->carChanges[0].car, "Hauler");
  EXPECT_TRUE(screens->carChanges[0].ommitUnlockedRestriction);
  EXPECT_EQ(carChangedWith.size(), 1u) << "only the listing so far";
  ASSERT_EQ(screens->pendingLoads.size(), 1u);
  // Running the held callback by hand plays the model's arrival and takes the count from one
  // report to two.
  screens->pendingLoads[0]();
  EXPECT_EQ(carChangedWith.size(), 2u);

  // The selected entry again loads the same car again; a locked one cannot be pressed.
  screens->holdLoads = false;
  Entry("Hauler").button->Press();
  // Racer is locked, so this press has no effect: the count below is two, both for Hauler, and not
  // three.
  Entry("Racer").button->Press();
  ASSERT_EQ(screens->carChanges.size(), 2u);
  EXPECT_EQ(screens->carChanges[1].car, "Hauler");
}

// The try button shows only on a locked car offered for a video; a watched video makes the car
// owned and chosen, shown as owned after the unlock delay.
TEST_F(SelectCarWindowTest, AWatchedVideoUnlocksAndChoosesTheOfferedCar) {
  Start(true);
  clock_.Advance(std::chrono::seconds(5));
  Car("Racer")->SetCanBeUnlockedByVideo(true);
  // Digger is owned, so the offer does not show on it: it is listed without the t mark that Racer
  // gets.
  Car("Digger")->SetCanBeUnlockedByVideo(true);
  ShowWindow();
  EXPECT_EQ(Listed(), (Strings{"Digger*", "Racer-t", "Hauler-", "Buggy-", "Pickup-", "Tank-", "Van-", "Jeep-", "Truck-"}));
  auto& racer = Entry("Racer");
  racer.Try();
  Step(2);
  EXPECT_FALSE(player->IsCarOwned("Racer")) << "nothing before the video is watched";
  ASSERT_TRUE(Platform::DesktopMediationSdk::Instance().CloseFullscreen());
  StepSeconds(1.5);
  EXPECT_TRUE(player->IsCarOwned("Racer"));
  EXPECT_TRUE(player->HaveNewCar());
  EXPECT_EQ(Listed(), (Strings{"Digger+", "Racer*", "Hauler-", "Buggy-", "Pickup-", "Tank-", "Van-", "Jeep-", "Truck-"}));
  ASSERT_FALSE(screens->carChanges.empty());
  EXPECT_EQ(screens->carChanges.back().car, "Racer");
  // Ownership and the selection mark are already in place, but the button lags behind: still off
  // 1.5 seconds after the video closes, on by 2.7.
  EXPECT_FALSE(racer.button->Interactable()) << "pressable once the unlock delay has passed";
  StepSeconds(1.2);
  EXPECT_TRUE(racer.button->Interactable());
  // Read back from the store rather than from the player, which shows that the unlock was saved as
  // well as applied.
  auto saved = Game::Player::PlayerData::Parse(Engine::Prefs::GetString(Game::Player::PlayerFacade::kSaveKey));
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->unlockedCars, (Strings{"Digger", "Racer"}));
}

TEST_F(SelectCarWindowTest, AVideoThatIsNotWatchedLeavesTheCarLocked) {
  Start(false);  // no ad network: the video fails
  Car("Racer")->SetCanBeUnlockedByVideo(true);
  ShowWindow();
  Entry("Racer").Try();
  Step(10);
  EXPECT_FALSE(player->IsCarOwned("Racer"));
  EXPECT_EQ(Listed()[1], "Racer-t");
  EXPECT_TRUE(screens->carChanges.empty());
}

// Get ends as a watched video does, with the car owned and selected, but shows no ad. The 500 cash
// is there to show that nothing is taken.
TEST_F(SelectCarWindowTest, GetGivesTheCarWithoutAVideoOrACharge) {
  Start();
  SetCash(500);
  ShowWindow();
  Entry("Pickup").Get();
  EXPECT_TRUE(player->IsCarOwned("Pickup"));
  EXPECT_EQ(player->Cash(), 500);
  EXPECT_EQ(window->selectedItem(), &Entry("Pickup"));
  EXPECT_EQ(screens->carChanges.back().car, "Pickup");
}

// The label names the level an upgrade would lead to, one above the room's own: level 1 reads
// "Level 2", level 2 reads "Level 3", and level 3, the highest, reads "MAX".
TEST_F(SelectCarWindowTest, GarageLabelReadsTheNextLevelOrMax) {
  StartLevel();
  auto& room = Engine::SceneObject::Create("Garage").AddComponent<GameTesting::TestGarageRoom>();
  room.level = 1;
  MakeWindow();
  EXPECT_EQ(window->garadgeLevel->GetText(), "Level 2");
  EXPECT_EQ(window->upgradeText->GetText(), "Upgrade <sprite=1>");
  window->UpgradeGaradge();
  EXPECT_EQ(window->garadgeLevel->GetText(), "Level 3");
  window->UpgradeGaradge();
  EXPECT_EQ(room.level, 3);
  EXPECT_EQ(window->garadgeLevel->GetText(), "MAX");
  // At the top level the request still reaches the room, which counts it as the third, but the
  // level stays at 3.
  window->UpgradeGaradge();
  EXPECT_EQ(room.upgradesAsked, 3);
  EXPECT_EQ(room.level, 3);
}

TEST_F(SelectCarWindowTest, AGarageRoomBuiltAfterTheWindowIsFoundWhenItShows) {
  Start();
  EXPECT_EQ(window->garadgeLevel->GetText(), "");
  EXPECT_EQ(window->upgradeText->GetText(), "Upgrade <sprite=1>");
  // With no room in the scene there is nothing to upgrade, and the call must pass without effect.
  window->UpgradeGaradge();
  auto& room = Engine::SceneObject::Create("Garage").AddComponent<GameTesting::TestGarageRoom>();
  // Showing looks for the room again. The new one is at level 0, hence the "Level 1" label.
  ShowWindow();
  EXPECT_EQ(window->garadgeLevel->GetText(), "Level 1");
  window->UpgradeGaradge();
  EXPECT_EQ(room.level, 1);
  EXPECT_EQ(window->garadgeLevel->GetText(), "Level 2");
}

TEST_F(SelectCarWindowTest, ReleasingBackClosesTheShownScreenOnly) {
  Start();
  Engine::Input::PressKey(Engine::KeyCode::Escape);
  Step(1);
  Engine::Input::ReleaseKey(Engine::KeyCode::Escape);
  Step(1);
  EXPECT_TRUE(screens->calls.empty()) << "hidden: the key is not the garage's";
  ShowWindow();
  Engine::Input::PressKey(Engine::KeyCode::Escape);
  Step(1);
  Engine::Input::ReleaseKey(Engine::KeyCode::Escape);
  Step(1);
  EXPECT_TRUE(window->IsHidden());
  EXPECT_EQ(screens->calls, (Strings{"Continue"}));
}

// The dot is decided when its window starts showing: it stays after the lists were opened until
// the window shows again.
TEST_F(SelectCarWindowTest, RedDotFollowsNewCarsUntilTheListsAreOpened) {
  StartLevel();
  auto& menuObject = Engine::SceneObject::Create("Menu");
  auto& menu = menuObject.AddComponent<Utils::UI::BaseWindow>();
  auto& dotObject = Child(menuObject, "Dot");
  auto& dot = dotObject.AddComponent<Game::Screens::NewCarSkinRedDot>();
  dot.RedDot = &Child(dotObject, "RedDot").AddComponent<Engine::Image>();
  menu.Initialize();
  MakeWindow();
  const auto reshow = [&] {
    menu.Hide(false);
    menu.Show(false);
    Step(3);
  };
  reshow();
  EXPECT_FALSE(dot.RedDot->GameObject().ActiveSelf());
  player->AddCar("Racer");
  reshow();
  ASSERT_TRUE(dot.RedDot->GameObject().ActiveSelf());
  // Half a second in, the pulse is caught between its ends, so the scale must be under 1 and above
  // 0.5.
  StepSeconds(0.5);
  const float pulsing = dot.RedDot->Transform().LocalScale().x;
  EXPECT_LT(pulsing, 1.0f);
  EXPECT_GT(pulsing, 0.5f);
  window->OpenCarsAndSkins();
  EXPECT_FALSE(player->HaveNewCar());
  EXPECT_TRUE(dot.RedDot->GameObject().ActiveSelf()) << "until the window shows again";
  reshow();
  EXPECT_FALSE(dot.RedDot->GameObject().ActiveSelf());
}

TEST_F(SelectCarWindowTest, TabsShowOnePageAtATime) {
  StartLevel();
  auto& bar = Engine::SceneObject::Create("Tabs");
  auto& tabs = bar.AddComponent<Game::Screens::SelectCarTabs>();
  tabs.selectedTabSprite = std::make_shared<Engine::Sprite>();
  tabs.notSelectedTabSprite = std::make_shared<Engine::Sprite>();
  std::vector<Game::Screens::SelectCarTab*> made;
  for (const char* name : {"Cars", "Skins", "Stats"}) {
    auto& tabObject = Child(bar, name);
    tabObject.AddComponent<Engine::Image>();
    tabObject.AddComponent<Engine::Button>();
    auto& tab = tabObject.AddComponent<Game::Screens::SelectCarTab>();
    tab.content = &Engine::SceneObject::Create(std::string(name) + "Page");
    made.push_back(&tab);
  }
  // This step lets the bar select its first tab without a press.
  Step(1);
  EXPECT_EQ(tabs.selectCarTab(), made[0]);
  EXPECT_EQ(made[0]->image()->sprite, tabs.selectedTabSprite);
  EXPECT_TRUE(made[0]->content->ActiveSelf());
  made[2]->button()->Press();
  EXPECT_EQ(tabs.selectCarTab(), made[2]);
  EXPECT_EQ(made[0]->image()->sprite, tabs.notSelectedTabSprite);
  EXPECT_FALSE(made[0]->content->ActiveSelf());
  EXPECT_TRUE(made[2]->content->ActiveSelf());
  // A press on the tab already selected must leave its page on, not toggle it off.
  made[2]->button()->Press();
  EXPECT_EQ(tabs.selectCarTab(), made[2]);
  EXPECT_TRUE(made[2]->content->ActiveSelf());
}

}  // namespace
