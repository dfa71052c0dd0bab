#include <gtest/gtest.h>

#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"
#include "game/content/garage_windows.h"
#include "game/content/ui_kit.h"
#include "game/duel/car/car_object.h"
#include "game/foundation/data/user_data_manager.h"
#include "game/screens/garage/car_stats_view.h"
#include "game/screens/garage/garadge_view.h"
#include "tests/game/screens/cars/cars_fixture.h"

namespace {

using Game::Screens::GaradgeView;

// The garage screen and the real garage room as the gameplay scene builds them: the room after the
// screen, joined only through the scene.
class GarageJoinsTest : public GameTesting::CarsTest {
 protected:
  void Build() {
    StartLevel();
    MakeShopScreen();
    MakeWindow();
    room = &Game::Content::AddGarageRoom(Engine::SceneObject::Create("Garage"), window);
    Step(1);
  }

  GaradgeView* room = nullptr;
};

TEST_F(GarageJoinsTest, TheSelectionsGarageLabelAndUpgradeReachTheRoom) {
  Build();
  room->SetGaradgeLevel(3);
  ShowWindow();
  EXPECT_EQ(window->garadgeLevel->GetText(), "Level 4") << "the saved level, found when the screen shows";

  player->AddGems(1 - player->Gems());
  window->UpgradeGaradge();
  EXPECT_EQ(room->GaradgeLevel(), 4);
  EXPECT_EQ(UserDataManager::Instance().LoadInt(GaradgeView::kGaradgeLevelKey, 0), 4);
  EXPECT_EQ(player->Gems(), 0);
  EXPECT_EQ(window->garadgeLevel->GetText(), "Level 5");

  // Without gems the room refuses and the level stays.
  window->UpgradeGaradge();
  EXPECT_EQ(room->GaradgeLevel(), 4);
  EXPECT_EQ(window->garadgeLevel->GetText(), "Level 5");

  // The last level reads MAX and is not upgraded further, gems or not.
  player->AddGems(2);
  window->UpgradeGaradge();
  EXPECT_EQ(room->GaradgeLevel(), room->MaxLevel);
  EXPECT_EQ(window->garadgeLevel->GetText(), "MAX");
  window->UpgradeGaradge();
  EXPECT_EQ(room->GaradgeLevel(), room->MaxLevel);
  EXPECT_EQ(player->Gems(), 1);
}

TEST_F(GarageJoinsTest, TheStatsPanelShowsTheCarTheSelectionReports) {
  Build();
  Game::Content::UiKit kit;
  auto panels = Game::Content::AddGaragePanels(kit, window->GameObject(), window);
  ASSERT_NE(panels.stats, nullptr);
  ShowWindow();
  EXPECT_EQ(panels.stats->CurrentCar(), model) << "the player's car, reported on listing";

  auto& chosen = Engine::SceneObject::Create("ChosenModel").AddComponent<Game::Car::CarObject>();
  window->PlayerCarChanged(chosen);
  EXPECT_EQ(panels.stats->CurrentCar(), &chosen);
}

}  // namespace
