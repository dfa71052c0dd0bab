/*
 * Drives the tutorial window through a menu, a garage, a car and a duel built by hand, and checks
 * when its two hints come and go. The upgrade hint depends on the menu being shown, a first win, a
 * pressable engine button and no engine upgrade yet; the boost hint depends on a match starting or
 * a boss fight ending in a win. Both hints are children of one window, so a check needs the
 * window's visibility as well as the hint object's own active flag. Start() comes first in a test;
 * after it the test changes player, duel or car state, raises events and lets frames pass.
 */
#include <gtest/gtest.h>

#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/duel/camera/start_camera_animation.h"
#include "game/duel/car/car_facade.h"
#include "game/foundation/transitions/transitions_manager.h"
#include "game/screens/hints/tutorial_window.h"
#include "game/screens/main_menu/main_window.h"
#include "game/screens/main_menu/upgrade_button.h"
#include "game/screens/seams/later_screens.h"
#include "tests/game/screens/screens_fixture.h"

namespace {

using Game::Level::TutorialWindow;
using Game::Screens::MainWindow;
using Game::Screens::UpgradeButton;

// Acts as the car selection screen and as its own window, so showing or hiding it is the same as
// opening or closing the garage.
class TestGarage : public Utils::UI::Window, public Game::Screens::ISelectCarScreen {
 public:
  Window& ScreenWindow() override { return *this; }
};

class TutorialWindowTest : public GameTesting::ScreensTest {
 protected:
  // The menu keeps process-wide state, which would otherwise leak into the next test.
  ~TutorialWindowTest() override { MainWindow::ResetForNewProcess(); }

  void Start() {
    StartRemote();
    Engine::SceneObject::Create("Transitions").AddComponent<Utils::TransitionsManager>();
    MakeLevel();
    CreateShop();
    MakeMenu();
    auto& garageObject = Engine::SceneObject::Create("Garage");
    garage = &garageObject.AddComponent<TestGarage>();
    garage->Initialize();
    auto& carObject = Engine::SceneObject::Create("PlayerCarModel");
    carObject.SetActive(false);
    car = &carObject.AddComponent<Game::Car::CarFacade>();
    player->carFacade = car;
    auto& object = Engine::SceneObject::Create("Tutorial");
    hints = &object.AddComponent<TutorialWindow>();
    auto& boost = Engine::SceneObject::Create("BoostHint");
    boost.Transform().SetParent(&object.Transform(), false);
    hints->boostAnimation = &boost;
    auto& upgrade = Engine::SceneObject::Create("UpgradeHint");
    upgrade.Transform().SetParent(&object.Transform(), false);
    hints->upgradeAnimation = &upgrade;
    // Comes last, when the menu, the garage and the player's car already exist.
    hints->Initialize();
    Step(1);
  }

  UpgradeButton& MakeButton(Engine::SceneObject& parent, const char* name, glm::vec3 position) {
    auto& object = Engine::SceneObject::Create(name);
    object.Transform().SetParent(&parent.Transform(), false);
    object.Transform().SetPosition(position);
    // Kept inactive while the parts are attached, so activation finds a complete button.
    object.SetActive(false);
    auto& button = object.AddComponent<UpgradeButton>();
    button.button = &object.AddComponent<Engine::Button>();
    const auto child = [&](const char* childName) -> Engine::SceneObject& {
      auto& made = Engine::SceneObject::Create(childName);
      made.Transform().SetParent(&object.Transform(), false);
      return made;
    };
    button.priceText = &child("Price").AddComponent<Engine::Text>();
    button.levelText = &child("Level").AddComponent<Engine::Text>();
    button.priceSection = &child("PriceSection");
    button.adSection = &child("AdSection");
    button.lockedImg = &child("Locked");
    button.fillProgressImage = &child("Fill").AddComponent<Engine::Image>();
    button.effectFillProgressImage = &child("EffectFill").AddComponent<Engine::Image>();
    button.upgradeEffect = &child("Flash").AddComponent<Engine::Image>();
    button.fillPerUpgrade = {0.1f, 0.5f, 0.9f};
    object.SetActive(true);
    return button;
  }

  void MakeMenu() {
    auto& object = Engine::SceneObject::Create("MainWindow");
    menu = &object.AddComponent<MainWindow>();
    // The three positions differ, so a hint placed at the engine button cannot match another
    // button by accident.
    menu->engineButton = &MakeButton(object, "Engine Button", {10.0f, 20.0f, 0.0f});
    menu->boostButton = &MakeButton(object, "Boost Button", {30.0f, 20.0f, 0.0f});
    menu->bonusButton = &MakeButton(object, "Bonus Button", {50.0f, 20.0f, 0.0f});
    menu->allUpgradeButtons = {menu->engineButton, menu->boostButton, menu->bonusButton};
    menu->Initialize();
    Step(1);
  }

  void ShowMenu() {
    // Hidden first so that Show is a real change even when the menu is already up; the hint is
    // decided anew on it.
    menu->Hide(false);
    menu->Show(false);
    Step(1);
  }
  void Win(int fights) {
    // One level per win. Zero or a negative count changes nothing, so progress can only grow.
    for (int i = 0; i < fights; ++i) player->LevelUp();
  }
  bool UpgradeHintShown() const { return !hints->IsHidden() && hints->upgradeAnimation->ActiveSelf(); }
  bool BoostHintShown() const { return !hints->IsHidden() && hints->boostAnimation->ActiveSelf(); }

  MainWindow* menu = nullptr;
  TestGarage* garage = nullptr;
  Game::Car::CarFacade* car = nullptr;
  TutorialWindow* hints = nullptr;
};

TEST_F(TutorialWindowTest, TheUpgradeHintWaitsForAWinAndEndsWithAnUpgradeThatCounts) {
  Start();
  // Pressable from the start, so the missing win is what holds the hint back.
  menu->engineButton->SetInteractable(true);
  ShowMenu();
  EXPECT_TRUE(hints->IsHidden()) << "no fight won yet";

  Win(1);
  ShowMenu();
  ASSERT_TRUE(UpgradeHintShown());
  EXPECT_FALSE(hints->boostAnimation->ActiveSelf());
  EXPECT_EQ(hints->upgradeAnimation->Transform().Position(), menu->engineButton->Transform().Position());

  // Any upgrade button hides it; a boost upgrade does not count, so it comes back.
  menu->AnyUpgradeButtonClicked.Raise();
  Step(10);
  EXPECT_TRUE(hints->IsHidden());
  player->Upgrades().boost = 3;
  ShowMenu();
  EXPECT_TRUE(UpgradeHintShown());

  // Not while the engine button cannot be pressed.
  menu->engineButton->SetInteractable(false);
  // The hint is still up from the last check and has to go first, or an old showing could not be
  // told from a new one.
  hints->Hide(false);
  ShowMenu();
  EXPECT_TRUE(hints->IsHidden());

  // The first engine upgrade ends it for good.
  menu->engineButton->SetInteractable(true);
  player->Upgrades().engine = 1;
  ShowMenu();
  EXPECT_TRUE(hints->IsHidden());
}

TEST_F(TutorialWindowTest, TheGarageHidesTheHintAndClosingItBringsItBack) {
  Start();
  Win(1);
  menu->engineButton->SetInteractable(true);
  ShowMenu();
  ASSERT_TRUE(UpgradeHintShown());
  garage->Show(false);
  Step(10);
  EXPECT_TRUE(hints->IsHidden());
  garage->Hide(false);
  Step(10);
  EXPECT_TRUE(UpgradeHintShown());
}

TEST_F(TutorialWindowTest, DuringTheFlyInTheHintWaitsForItsEnd) {
  Start();
  Win(1);
  menu->engineButton->SetInteractable(true);
  // Marks the fly-in as running, so showing the menu leaves the hint pending rather than up.
  screens->cameraAnimating = true;
  ShowMenu();
  EXPECT_TRUE(hints->IsHidden());
  Game::Gameplay::StartCameraAnimation::AnimationCompleted.Raise();
  Step(10);
  EXPECT_TRUE(UpgradeHintShown());
  // The wait ended with that fly-in: a later one does not show the hint again.
  hints->Hide(false);
  Game::Gameplay::StartCameraAnimation::AnimationCompleted.Raise();
  Step(10);
  EXPECT_TRUE(hints->IsHidden());
}

TEST_F(TutorialWindowTest, TheBoostHintShowsAtTheStartOfTheFirstMatchesForAWhile) {
  Start();
  for (int wins : {0, 2}) {
    // Tops the wins up to the target: 0 - 0 adds none, then 2 - 0 adds two.
    Win(wins - player->unlockedLevel());
    screens->PlayMatch();
    Step(1);
    EXPECT_TRUE(BoostHintShown()) << wins;
    EXPECT_FALSE(hints->upgradeAnimation->ActiveSelf());
    // After about 1.5 s the hint is still up and a second later it is gone, so its time ends
    // between the two.
    StepSeconds(1.5);
    EXPECT_TRUE(BoostHintShown()) << wins;
    StepSeconds(1.0);
    EXPECT_TRUE(hints->IsHidden()) << wins;
  }
  Win(1);
  screens->PlayMatch();
  Step(1);
  EXPECT_TRUE(hints->IsHidden()) << "three fights won";
}

// At the ending of an early boss win the hint stays until the boost is spent, at most its time.
TEST_F(TutorialWindowTest, TheBossEndingHintLastsUntilTheBoostIsSpent) {
  Start();
  duel->bossFight = true;
  // Well above the 1.0 set below, which already counts as spent; the boost need not reach zero.
  car->boost = 5.0f;
  screens->endingStarted.Raise(true);
  Step(1);
  ASSERT_TRUE(BoostHintShown());
  StepSeconds(1.0);
  EXPECT_TRUE(BoostHintShown());
  car->boost = 1.0f;
  Step(1);
  EXPECT_TRUE(hints->IsHidden());

  // Boost already spent: gone at once.
  hints->Hide(false);
  screens->endingStarted.Raise(true);
  Step(1);
  EXPECT_TRUE(hints->IsHidden());

  // Boost never spent: gone when its time is up.
  car->boost = 5.0f;
  hints->Hide(false);
  screens->endingStarted.Raise(true);
  // With the boost unspent the hint outlasts 3.5 s and is gone by about 4.5 s, so it stays longer
  // than at a match start.
  StepSeconds(3.5);
  EXPECT_TRUE(BoostHintShown());
  StepSeconds(1.0);
  EXPECT_TRUE(hints->IsHidden());

  // Not for a loss, not for an ordinary opponent, not after nine wins.
  const auto noHint = [&](bool won, bool boss, int wins) {
    hints->Hide(false);
    duel->bossFight = boss;
    Win(wins - player->unlockedLevel());
    screens->endingStarted.Raise(won);
    Step(1);
    EXPECT_TRUE(hints->IsHidden()) << won << boss << wins;
  };
  noHint(false, true, 0);
  noHint(true, false, 0);
  noHint(true, true, 10);
}

}  // namespace
