/*
 * Checks how a car's engine and boost levels appear as bars, texts and upgrade buttons, and how an
 * upgrade spends a gem. SetUp builds the view by hand in the garage scene; a test then makes a car
 * with chosen base levels and passes it to CarChanged. Texts and button visibility can be read
 * straight after that call, while the bars move over the following frames and need Step before
 * their final value is there. Levels run up to 10, and at 10 the upgrade offer for that stat
 * disappears.
 */
#include <gtest/gtest.h>

#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/duel/car/car_load_setting.h"
#include "game/duel/car/car_object.h"
#include "game/foundation/utils/target_follower.h"
#include "game/screens/garage/car_stats_view.h"
#include "tests/game/screens/garage/garage_fixture.h"

namespace {

using Game::Car::CarObject;
using Game::Screens::CarStatsView;

class CarStatsViewTest : public GarageTesting::GarageTest {
 protected:
  void SetUp() override {
    MakeGarageScene();
    auto& object = Engine::SceneObject::Create("Stats");
    // The object stays inactive until its parts are wired and is activated last, so the view comes
    // up with its references set.
    object.SetActive(false);
    stats = &object.AddComponent<CarStatsView>();
    const auto child = [&](const char* name) -> Engine::SceneObject& {
      auto& made = Engine::SceneObject::Create(name);
      made.Transform().SetParent(&object.Transform(), false);
      return made;
    };
    stats->engineLevel = &child("EngineBar").AddComponent<Engine::Image>();
    stats->boostLevel = &child("BoostBar").AddComponent<Engine::Image>();
    stats->engineChange = &child("EngineMark").AddComponent<Engine::Image>();
    stats->boostChange = &child("BoostMark").AddComponent<Engine::Image>();
    stats->engineLevelText = &child("EngineLevel").AddComponent<Engine::Text>();
    stats->boostLevelText = &child("BoostLevel").AddComponent<Engine::Text>();
    stats->engineLevelChangeText = &child("EngineMarkText").AddComponent<Engine::Text>();
    stats->boostLevelChangeText = &child("BoostMarkText").AddComponent<Engine::Text>();
    stats->engineUpgradeButtonText = &child("EngineLabel").AddComponent<Engine::Text>();
    stats->boostUpgradeButtonText = &child("BoostLabel").AddComponent<Engine::Text>();
    auto& engineGroup = child("EngineGroup");
    stats->engineChangeGroup = &engineGroup.AddComponent<Engine::CanvasGroup>();
    stats->engineChangeFollower = &engineGroup.AddComponent<Utils::TargetFollower>();
    auto& boostGroup = child("BoostGroup");
    stats->boostChangeGroup = &boostGroup.AddComponent<Engine::CanvasGroup>();
    stats->boostChangeFollower = &boostGroup.AddComponent<Utils::TargetFollower>();
    stats->EngineUpgradeButton = &child("EngineButton").AddComponent<Engine::Button>();
    stats->BoostUpgradeButton = &child("BoostButton").AddComponent<Engine::Button>();
    // Step(20, kFrame) must outlast this duration, while Step(2, kFrame) must end inside it;
    // changing the value can break both kinds of check.
    stats->statsChangeDuration = 0.5f;
    // Empty bars at the start mean that a later non-zero width can come only from the view's own
    // animation.
    for (auto* bar : {stats->engineLevel.Get(), stats->boostLevel.Get()}) bar->Transform().SetLocalScale(glm::vec3(0.0f, 1.0f, 1.0f));
    object.SetActive(true);
  }

  // The arguments are base levels, and bought levels add to them: base 9 with one purchase gives
  // EngineLevel 10 and engineAddLevel 1.
  CarObject& MakeCar(const char* name, int engine, int boost) {
    auto setting = Car(name);
    setting->SetName(name);  // each car's bought levels under its own key
    setting->baseEngineLevel = engine;
    setting->baseBoostLevel = boost;
    auto& object = Engine::SceneObject::Create(name);
    auto& car = object.AddComponent<CarObject>();
    car.SetLoadSetting(setting);
    return car;
  }

  // Adds the difference to the current balance, which is negative when the player holds more: 5
  // held and 1 wanted adds -4.
  void SetGems(int gems) { player->AddGems(gems - player->Gems()); }
  // Reads the object's own active flag, so a hidden parent would not count.
  static bool Shown(const Engine::Component* part) { return part->GameObject().ActiveSelf(); }
  // The fill is the horizontal scale, a tenth per level: level 9 reads 0.9.
  float EngineBar() const { return stats->engineLevel->Transform().LocalScale().x; }
  float BoostBar() const { return stats->boostLevel->Transform().LocalScale().x; }

  CarStatsView* stats = nullptr;
};

TEST_F(CarStatsViewTest, TheLastEngineLevelTakesTheGemHidesTheOfferAndFillsTheBar) {
  auto& car = MakeCar("Digger", 9, 2);
  SetGems(1);
  stats->CarChanged(car);
  Step(20, kFrame);
  EXPECT_NEAR(EngineBar(), 0.9f, 1e-4f);
  EXPECT_NEAR(BoostBar(), 0.2f, 1e-4f);
  EXPECT_EQ(stats->engineLevelText->GetText(), "+9");

  // Raising the event instead of calling the handler also covers the view's subscription to its
  // button.
  stats->EngineUpgradeButton->onClick.Raise();
  EXPECT_EQ(player->Gems(), 0);
  EXPECT_EQ(car.EngineLevel(), 10);
  EXPECT_EQ(Car("Digger")->GetData().engineAddLevel, 1) << "saved with the car's own data";
  EXPECT_FALSE(Shown(stats->EngineUpgradeButton.Get()));
  EXPECT_FALSE(Shown(stats->engineChange.Get()));
  EXPECT_FALSE(Shown(stats->engineLevelChangeText.Get()));
  EXPECT_TRUE(Shown(stats->BoostUpgradeButton.Get()));
  EXPECT_EQ(stats->engineLevelText->GetText(), "+10");
  // While the mark fades the button takes no click; after it, all is back.
  EXPECT_FALSE(stats->EngineUpgradeButton->Interactable());
  EXPECT_FALSE(stats->engineChangeFollower->Enabled());
  Step(20, kFrame);
  EXPECT_NEAR(EngineBar(), 1.0f, 1e-4f);
  EXPECT_TRUE(stats->EngineUpgradeButton->Interactable());
  EXPECT_TRUE(stats->engineChangeFollower->Enabled());
  EXPECT_EQ(stats->engineChangeGroup->alpha, 1.0f);

  // A click that still reaches the hidden button takes nothing.
  SetGems(3);
  // With 3 gems in hand, a lack of gems cannot be what stops the purchase; the full level has to.
  stats->EngineUpgradeClicked();
  EXPECT_EQ(player->Gems(), 3);
  EXPECT_EQ(car.EngineLevel(), 10);
}

TEST_F(CarStatsViewTest, LevelTextsAndButtonsFollowTheCar) {
  struct Case {
    int engine;
    int boost;
    const char* engineText;
    const char* boostText;
    bool engineButton;
    bool boostButton;
  };
  // Zero is written without a plus sign, and a stat at 10 loses its button while the other stat
  // keeps its own.
  const Case cases[] = {{0, 4, "0", "+4", true, true}, {3, 10, "+3", "+10", true, false}, {10, 0, "+10", "0", false, true}};
  int index = 0;
  for (const auto& c : cases) {
    auto& car = MakeCar(kCars[index++], c.engine, c.boost);
    stats->CarChanged(car);
    EXPECT_EQ(stats->engineLevelText->GetText(), c.engineText);
    EXPECT_EQ(stats->boostLevelText->GetText(), c.boostText);
    EXPECT_EQ(Shown(stats->EngineUpgradeButton.Get()), c.engineButton);
    EXPECT_EQ(Shown(stats->boostChange.Get()), c.boostButton);
    EXPECT_EQ(Shown(stats->BoostUpgradeButton.Get()), c.boostButton);
  }
}

TEST_F(CarStatsViewTest, WithoutGemsTheShopOpensAndNothingChanges) {
  auto& car = MakeCar("Racer", 2, 2);
  SetGems(0);
  stats->CarChanged(car);
  stats->BoostUpgradeButton->onClick.Raise();
  EXPECT_EQ(shopShows, 1);
  EXPECT_EQ(car.BoostLevel(), 2);
  // No purchase means no fade, so the button is not locked.
  EXPECT_TRUE(stats->BoostUpgradeButton->Interactable());
}

TEST_F(CarStatsViewTest, AnotherCarDuringTheBarAnimationEndsItAndAnimatesToTheNewLevels) {
  auto& first = MakeCar("Hauler", 8, 8);
  auto& second = MakeCar("Buggy", 2, 5);
  SetGems(1);
  stats->CarChanged(first);
  // The purchase takes boost from 8 to 9, so the running animation heads for 0.9.
  stats->BoostUpgradeClicked();
  Step(2, kFrame);
  EXPECT_LT(BoostBar(), 0.9f);
  EXPECT_FALSE(stats->BoostUpgradeButton->Interactable());

  stats->CarChanged(second);
  // The old sequence jumped to its end: the fade's end actions ran.
  EXPECT_TRUE(stats->BoostUpgradeButton->Interactable());
  EXPECT_EQ(stats->boostChangeGroup->alpha, 1.0f);
  // This is still the first car's target; the second car's 0.5 is reached after the next frames.
  EXPECT_NEAR(BoostBar(), 0.9f, 1e-4f);
  Step(20, kFrame);
  EXPECT_NEAR(EngineBar(), 0.2f, 1e-4f);
  EXPECT_NEAR(BoostBar(), 0.5f, 1e-4f);
}

// No car is handed over here: the labels are already set once SetUp has activated the view.
TEST_F(CarStatsViewTest, TheButtonsSayUpgradeWithTheGemSprite) {
  EXPECT_EQ(stats->engineUpgradeButtonText->GetText(), "upgrade_button_text<sprite=1>");
  EXPECT_EQ(stats->boostUpgradeButtonText->GetText(), stats->engineUpgradeButtonText->GetText());
}

}  // namespace
