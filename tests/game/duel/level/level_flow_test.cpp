#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/storage/prefs.h"
#include "game/duel/car/car_load_setting.h"
#include "game/duel/car/car_object.h"
#include "game/duel/car/car_skin.h"
#include "game/duel/level/level_config.h"
#include "game/duel/map/map_chunk.h"
#include "game/duel/map/map_object.h"
#include "game/duel/map/maps_loader.h"
#include "game/duel/opponent/name_generator.h"
#include "game/duel/rope/bone_rope.h"
#include "game/duel/traps/trap_base.h"
#include "tests/game/duel/level/level_test_support.h"

namespace GameTesting {
namespace {

using Game::Level::LevelConfig;

class LevelFlowTest : public LevelTest {
 protected:
  Game::Level::MapObject* Map() {
    LevelConfig* level = facade->currentConfig();
    return level != nullptr ? Game::Level::MapsLoader::Instance()->GetMap(*level) : nullptr;
  }

  std::vector<std::string> readiness;
};

TEST_F(LevelFlowTest, TheFirstFightOfTheChainIsReadyWithItsMapCarsTrapAndRope) {
  StartFramework();
  BuildLevel();
  Engine::Connection selected = facade->MapAndOpponentSelected.Connect([&] { readiness.push_back("selected"); });
  Engine::Connection changed = facade->ConfigChanged.Connect([&](LevelConfig& level) {
    readiness.push_back("ready " + level.GameObject().Name());
  });
  ASSERT_TRUE(UntilReady());
  EXPECT_EQ(readiness, (std::vector<std::string>{"selected", "ready Quarry"}));

  // The seam's answers for the first fight of the first level.
  EXPECT_EQ(facade->currentConfig()->GameObject().Name(), "Quarry");
  EXPECT_EQ(facade->CurrentOpponentIndex(), 0);
  EXPECT_EQ(facade->CurrentMapChunkIndex(), 0);
  EXPECT_FALSE(facade->IsSpecialLevelNow());
  EXPECT_FALSE(facade->IsCurrentOpponentBoss());
  EXPECT_FALSE(facade->IsLastOpponentOfMapNow());
  ASSERT_TRUE(facade->CurrentOpponentCar());
  EXPECT_EQ(facade->CurrentOpponentCar()->uniqueName, "Racer");
  EXPECT_EQ(facade->CurrentId(), "0 (map: Quarry, opponent: Racer)");
  EXPECT_EQ(facade->SavedConfigIndex(), 0);
  EXPECT_EQ(Engine::Prefs::GetInt("sciDataName", -1), 0);
  EXPECT_EQ(Game::Player::NameGenerator::Instance()->RoomCounter(), 1) << "a new level draws a new room";

  auto* map = Map();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(facade->CurrentFinishPosition(), map->chunks[0]->FinishLinePosition());
  EXPECT_EQ(facade->NextFinishPosition(), map->chunks[1]->FinishLinePosition());
  EXPECT_EQ(facade->finishLine->Transform().Position(), facade->CurrentFinishPosition());
  ASSERT_TRUE(facade->CurrentEndingDistance().has_value());
  EXPECT_EQ(*facade->CurrentEndingDistance(), map->EndingDistance());
  EXPECT_TRUE(map->chunks[0]->currentTrap) << "the fight's trap waits behind its line";

  // Both cars carry their models, the rope runs from hook to hook, and the match may start.
  ASSERT_TRUE(playerCar->car);
  ASSERT_TRUE(opponentCar->car);
  EXPECT_EQ(playerCar->car->LoadSetting()->uniqueName, player->carName());
  EXPECT_EQ(opponentCar->car->LoadSetting()->uniqueName, "Racer");
  auto* rope = facade->rope.Get();
  EXPECT_EQ(rope->lineStart.Get(), playerCar->car->hook.Get());
  EXPECT_EQ(rope->lineEnd.Get(), opponentCar->car->hook.Get());
  EXPECT_TRUE(rope->Enabled());
  EXPECT_TRUE(versus->Enabled());
  EXPECT_EQ(versus->CurrentState(), Game::Car::VersusManager::State::BeforePlay);
  EXPECT_EQ(ErrorCount("Trap load failed: "), 0u);
}

}  // namespace
}  // namespace GameTesting
