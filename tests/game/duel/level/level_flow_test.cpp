#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/scene/scene_object.h"
#include "engine/storage/prefs.h"
#include "game/duel/car/car_load_setting.h"
#include "game/duel/car/car_object.h"
#include "game/duel/car/car_skin.h"
#include "game/duel/car/level_shop.h"
#include "game/duel/level/level_config.h"
#include "game/duel/map/map_chunk.h"
#include "game/duel/map/map_object.h"
#include "game/duel/map/maps_loader.h"
#include "game/duel/opponent/name_generator.h"
#include "game/duel/rope/bone_rope.h"
#include "game/duel/traps/trap_base.h"
#include "tests/game/duel/level/level_test_support.h"
#include "tests/game/duel/screens_stand_in.h"
#include "game/duel/car/car_pieces.h"
#include "game/duel/car/car_single_piece.h"
#include "game/duel/level/level_state_machine.h"
#include "engine/animation/animator.h"
#include "engine/camera_rig/state_driven_camera.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/scene_functions.h"
#include "game/duel/level/special_level_config.h"
#include "game/duel/map/map_config.h"
#include "game/duel/car/level_shop.h"
#include "engine/physics/rigidbody.h"
#include "game/duel/match/versus_maneger_config.h"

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

  // The camera rig films the level animator's state.
  auto* rig = Engine::FindObjectOfType<Engine::StateDrivenCamera>();
  ASSERT_NE(rig, nullptr);
  ASSERT_TRUE(rig->stateSource);
  EXPECT_EQ(rig->stateSource(), "Start");
  versus->Play();
  Steps(2);
  EXPECT_EQ(rig->stateSource(), "Gameplay");
}

// A car that reaches the end of the road ends the match; anything else passing there does not.
TEST_F(LevelFlowTest, TheEndOfTheRoadEndsTheMatchWhenACarReachesIt) {
  StartFramework();
  BuildLevel();
  ASSERT_TRUE(UntilReady());
  auto* end = facade->GameObject().Transform().Find("EndOfRoad");
  ASSERT_NE(end, nullptr);
  versus->Play();
  Steps(5);
  auto& box = Engine::SceneObject::Create("Crate");
  box.Transform().SetPosition(end->Position());
  box.AddComponent<Engine::BoxCollider>();
  box.AddComponent<Engine::Rigidbody>().SetUseGravity(false);
  Steps(3);
  EXPECT_EQ(versus->CurrentState(), Game::Car::VersusManager::State::Playing);
  int completed = 0;
  Engine::Connection done = versus->Completed.Connect([&](const Game::Car::RewardInfo&) { ++completed; });
  end->SetPosition(playerCar->Transform().Position());
  Steps(3);
  EXPECT_EQ(versus->CurrentState(), Game::Car::VersusManager::State::Complete);
  EXPECT_EQ(completed, 1);
}

// After a restart during a championship the championship level is played first, and the chain goes
// on from the level it was at.
TEST_F(LevelFlowTest, AChampionshipSavedAsRunningIsPlayedFirstAfterARestart) {
  Engine::Prefs::SetInt("IsInChampionships", 1);
  StartFramework();
  BuildLevel();
  ASSERT_TRUE(UntilReady());
  auto* special = Game::Level::SpecialLevelConfig::Instance();
  ASSERT_NE(special, nullptr);
  EXPECT_EQ(facade->currentConfig(), special);
  ASSERT_TRUE(special->nextConfig);
  EXPECT_EQ(special->nextConfig->GameObject().Name(), "Quarry");
  EXPECT_TRUE(facade->IsSpecialLevelNow());
  EXPECT_EQ(facade->CurrentMapChunkIndex(), 0);
  EXPECT_EQ(facade->SavedConfigIndex(), Game::Level::SpecialLevelConfig::kIndex);
  EXPECT_EQ(special->MapConfig()->mapName, "Stadium");
  ASSERT_NE(Map(), nullptr);
  EXPECT_TRUE(Map()->GameObject().ActiveInHierarchy());
  // The championship's cars come from the catalogue; the first one drives.
  ASSERT_TRUE(facade->CurrentOpponentCar());
  EXPECT_EQ(opponentCar->car->LoadSetting(), facade->CurrentOpponentCar());
  EXPECT_EQ(facade->CurrentId().find("(map: Stadium, opponent: " + facade->CurrentOpponentCar()->uniqueName + ")"),
            2u);
}

// A won fight that is not the map's last: the trap goes off, the loser is trapped and broken with
// the rope on the wreck, the finish line moves on, the next opponent drives in, and the restore
// brings the next fight.
TEST_F(LevelFlowTest, AWonFightBreaksTheLoserAndTheNextOpponentDrivesInForTheNextFight) {
  StartFramework();
  // Both drivers draw their shifts from the shared sequence: a known seed and a player who clearly
  // outclasses an opponent that shifts and boosts make the win certain.
  Engine::Random::InitState(3);
  BuildLevel();
  ASSERT_TRUE(UntilReady());
  SetPlayerEngine(15);
  ScreensStandIn screens(*facade);
  int trapsPlayed = 0;
  Engine::Connection played = Game::Trap::TrapBase::Played.Connect([&] { ++trapsPlayed; });
  int opponentChanged = 0;
  Engine::Connection changed = facade->OpponentChanged.Connect([&] { ++opponentChanged; });
  auto* map = Map();
  const glm::vec3 nextFinish = facade->NextFinishPosition();
  Game::Car::CarObject* loserModel = opponentCar->car.Get();

  screens.Play();
  ASSERT_TRUE(StepUntil([&] { return versus->IsCarReachedLine(); }, 60.0));
  EXPECT_TRUE(versus->IsPlayerWon());
  EXPECT_EQ(facade->finishLine->Transform().Position(), nextFinish) << "the winner drives on to the next line";
  // Trapped by the trap's volume or its time-out: the model breaks and the rope holds the wreck.
  ASSERT_TRUE(StepUntil([&] { return !loserModel->Body()->ActiveSelf(); }, 5.0));
  EXPECT_TRUE(loserModel->carPieces->GameObject().ActiveSelf());
  EXPECT_TRUE(opponentCar->rb->IsKinematic());
  EXPECT_EQ(facade->rope->lineEnd.Get(), versus->CarPiece()->hook.Get());
  EXPECT_EQ(versus->CurrentState(), Game::Car::VersusManager::State::ReachingNextOpponentSolo);
  EXPECT_LE(trapsPlayed, 1);
  EXPECT_TRUE(map->chunks[0]->currentTrap);

  ASSERT_TRUE(StepUntil([&] { return screens.Reward().has_value(); }, 60.0));
  EXPECT_TRUE(screens.Reward()->isWon);
  ASSERT_EQ(screens.Continue(), ScreensStandIn::Next::Banner);
  EXPECT_EQ(opponentChanged, 1);
  // The next opponent's car comes from 30 units behind its start and stops there.
  const auto* nextCar = opponentCar;
  ASSERT_TRUE(StepUntil([&] { return nextCar->car && nextCar->car->LoadSetting()->uniqueName == "Hauler"; }, 2.0));
  const float distance = versus->config->distanceFromFinishLine;
  const glm::vec3 arrival = nextFinish - glm::vec3(0.0f, 0.0f, distance);
  EXPECT_LT(opponentCar->Transform().Position().z, arrival.z - 10.0f);
  Steps(static_cast<int>(facade->changeCarDuration / kStep) + 5);
  EXPECT_LT(glm::distance(opponentCar->Transform().Position(), arrival), 1e-3f);
  EXPECT_EQ(facade->rope->lineEnd.Get(), opponentCar->car->hook.Get());

  screens.FinishBanner();
  ASSERT_TRUE(UntilReady());
  EXPECT_EQ(facade->CurrentOpponentIndex(), 1);
  EXPECT_EQ(facade->CurrentMapChunkIndex(), 1);
  EXPECT_EQ(facade->CurrentFinishPosition(), nextFinish);
  EXPECT_EQ(versus->CurrentState(), Game::Car::VersusManager::State::BeforePlay);
  EXPECT_FALSE(map->chunks[0]->currentTrap) << "the fight won shows an unbroken road";
  EXPECT_TRUE(map->chunks[1]->currentTrap);
  EXPECT_EQ(Game::Player::NameGenerator::Instance()->RoomCounter(), 1) << "the same level keeps its room";
  EXPECT_EQ(logs_.Count(Engine::LogKind::Exception), 0u);
}

// The map's last fight, won: the loser is trapped and broken at the line, and then the winner drives
// the bonus road with the wreck on the rope; the match completes only when the winner has come to a
// stop or has passed the end of that road, not in the step the loser is trapped.
TEST_F(LevelFlowTest, TheMapsLastFightWonGoesOnOverTheBonusRoadAfterTheLoserIsTrapped) {
  // The first map's first three fights won: its boss fight is next.
  Engine::Prefs::SetString("Quarry_level_data_2", R"({"isCompleted":false,"opponents":[)"
                                                  R"({"starsAchieved":0,"isCompleted":true},)"
                                                  R"({"starsAchieved":0,"isCompleted":true},)"
                                                  R"({"starsAchieved":0,"isCompleted":true},)"
                                                  R"({"starsAchieved":0,"isCompleted":false}]})");
  StartFramework();
  Engine::Random::InitState(3);
  BuildLevel();
  ASSERT_TRUE(UntilReady());
  ASSERT_TRUE(facade->IsLastOpponentOfMapNow());
  SetPlayerEngine(15);
  ScreensStandIn screens(*facade);
  long completedAt = -1;
  Engine::Connection completed =
      versus->Completed.Connect([&](const Game::Car::RewardInfo&) { completedAt = stepsTaken; });
  Game::Car::CarObject* loserModel = opponentCar->car.Get();

  screens.Play();
  ASSERT_TRUE(StepUntil([&] { return versus->IsCarReachedLine(); }, 60.0));
  ASSERT_TRUE(versus->IsPlayerWon());
  ASSERT_TRUE(StepUntil([&] { return !loserModel->Body()->ActiveSelf(); }, 5.0));
  const long trappedAt = stepsTaken;
  EXPECT_EQ(completedAt, -1) << "completed at step " << completedAt << ", trapped at " << trappedAt;
  EXPECT_EQ(versus->CurrentState(), Game::Car::VersusManager::State::Bonus);
  EXPECT_EQ(facade->rope->lineEnd.Get(), versus->CarPiece()->hook.Get()) << "the wreck follows on the rope";

  ASSERT_TRUE(StepUntil([&] { return completedAt >= 0; }, 90.0));
  EXPECT_GT(completedAt, trappedAt + static_cast<long>(1.0 / kStep)) << "the winner coasts for a while first";
  const glm::vec3 end = *facade->CurrentEndingDistance();
  const bool stopped = glm::length(playerCar->rb->Velocity()) <= 0.25f;
  const bool pastTheEnd = std::abs(playerCar->Transform().Position().z) >= std::abs(end.z);
  EXPECT_TRUE(stopped || pastTheEnd) << "at z " << playerCar->Transform().Position().z << " of " << end.z;
  EXPECT_TRUE(screens.Reward()->isWon);
}

// A lost fight: the player's car is the one trapped and broken, and the retry brings the same fight
// in the same room.
TEST_F(LevelFlowTest, ALostFightIsRetriedInTheSameRoomAgainstTheSameOpponent) {
  StartFramework();
  BuildLevel();
  ASSERT_TRUE(UntilReady());
  ScreensStandIn screens(*facade);
  Game::Car::CarObject* loserModel = playerCar->car.Get();
  const int room = Game::Player::NameGenerator::Instance()->RoomCounter();

  screens.Play();
  // The opponent's car far stronger than the player's.
  opponentCar->upgrades.engine = 10;
  ASSERT_TRUE(StepUntil([&] { return versus->IsCarReachedLine(); }, 60.0));
  EXPECT_FALSE(versus->IsPlayerWon());
  EXPECT_EQ(versus->Loser(), playerCar);
  ASSERT_TRUE(StepUntil([&] { return !loserModel->Body()->ActiveSelf(); }, 5.0));
  EXPECT_EQ(facade->rope->lineStart.Get(), versus->CarPiece()->hook.Get()) << "the player's end holds the wreck";
  EXPECT_EQ(facade->finishLine->Transform().Position(), facade->CurrentFinishPosition()) << "a loss leaves the line";
  ASSERT_TRUE(StepUntil([&] { return screens.Reward().has_value(); }, 60.0));
  EXPECT_FALSE(screens.Reward()->isWon);
  EXPECT_EQ(CountEvent("level_failed"), 1);

  EXPECT_EQ(screens.Continue(), ScreensStandIn::Next::Restored);
  ASSERT_TRUE(UntilReady());
  EXPECT_EQ(facade->CurrentOpponentIndex(), 0);
  EXPECT_EQ(Game::Player::NameGenerator::Instance()->RoomCounter(), room);
  EXPECT_EQ(CountEvent("level_failed"), 1) << "a completed fight is not recorded again";
  EXPECT_TRUE(loserModel->Body()->ActiveSelf()) << "the restored car is whole again";
  EXPECT_EQ(facade->rope->lineStart.Get(), playerCar->car->hook.Get());
}

// A fight left while it runs (the in-match skip) counts as lost before the level is restored; a
// restore before the start, or a second restore, records nothing.
TEST_F(LevelFlowTest, AFightLeftWhileItRunsIsRecordedAsFailedBeforeTheRestore) {
  StartFramework();
  BuildLevel();
  ASSERT_TRUE(UntilReady());
  const int room = Game::Player::NameGenerator::Instance()->RoomCounter();
  facade->Restore();
  ASSERT_TRUE(UntilReady());
  EXPECT_EQ(CountEvent("level_failed"), 0);

  versus->Play();
  Steps(50);
  ASSERT_EQ(versus->CurrentState(), Game::Car::VersusManager::State::Playing);
  std::vector<std::string> order;
  Engine::Connection restored = facade->Restored.Connect([&] { order.push_back("restored " + std::to_string(CountEvent("level_failed"))); });
  facade->Restore();
  EXPECT_EQ(order, std::vector<std::string>{"restored 1"});
  EXPECT_EQ(versus->CurrentState(), Game::Car::VersusManager::State::BeforePlay);
  ASSERT_TRUE(UntilReady());
  facade->Restore();
  ASSERT_TRUE(UntilReady());
  EXPECT_EQ(CountEvent("level_failed"), 1);
  EXPECT_EQ(facade->CurrentOpponentIndex(), 0);
  EXPECT_EQ(facade->SavedConfigIndex(), 0);
  EXPECT_EQ(Game::Player::NameGenerator::Instance()->RoomCounter(), room) << "restores keep the room";
}

// What the garage asks of the level: cars by name and ownership, skins by ownership and name.
TEST_F(LevelFlowTest, TheGaragesCarAndSkinChangesFollowOwnership) {
  StartFramework();
  BuildLevel();
  ASSERT_TRUE(UntilReady());
  int carChanges = 0;
  Engine::Connection changed = facade->CarChanged.Connect([&] { ++carChanges; });
  std::vector<std::string> skinsReported;
  Engine::Connection skins = facade->SkinChanged.Connect(
      [&](const std::shared_ptr<Game::Car::CarSkin>& skin) { skinsReported.push_back(skin ? skin->name : "none"); });

  EXPECT_EQ(facade->GetCarLoadSettingByName("Nope"), nullptr);
  EXPECT_EQ(ErrorCount("No car load setting found! (Nope)"), 1u);

  facade->ChangePlayerCar("Tank");
  Steps(5);
  EXPECT_EQ(carChanges, 0) << "a car the player does not own is not loaded";
  EXPECT_EQ(playerCar->car->LoadSetting()->uniqueName, "Digger");

  facade->ChangePlayerCar("Tank", true);
  ASSERT_TRUE(StepUntil([&] { return playerCar->car->LoadSetting()->uniqueName == "Tank"; }, 2.0));
  EXPECT_EQ(carChanges, 1);
  EXPECT_EQ(player->carName(), "Tank");
  EXPECT_EQ(facade->rope->lineStart.Get(), playerCar->car->hook.Get());

  // A skin the player does not own: the default is worn, the requested one reported.
  auto* shop = facade->Shop();
  std::shared_ptr<Game::Car::CarSkin> notOwned;
  for (const auto& skin : shop->shopSkins) {
    if (skin->name != facade->defaultSkin->name && !player->IsSkinOwned(*skin)) notOwned = skin;
  }
  ASSERT_TRUE(notOwned);
  facade->ChangePlayerSkin(notOwned);
  EXPECT_EQ(player->selectedSkin(), facade->defaultSkin->name);
  EXPECT_EQ(playerCar->car->CurrentSkin(), facade->defaultSkin);
  // Owned, it is worn; by name it is found in the shop; "Special" names mean the special skin.
  player->BuySkin(*notOwned, true);
  facade->ChangePlayerSkin(std::string_view(notOwned->name));
  EXPECT_EQ(player->selectedSkin(), notOwned->name);
  EXPECT_EQ(playerCar->car->CurrentSkin(), notOwned);
  facade->ChangePlayerSkin(std::string_view("Special_Tank"));
  facade->ChangePlayerSkin(std::string_view("NoSuchSkin"));
  // The car change put the selected skin on again; then the three changes asked for.
  EXPECT_EQ(skinsReported, (std::vector<std::string>{facade->defaultSkin->name, notOwned->name, notOwned->name,
                                                     facade->specialSkin->name}));
  EXPECT_EQ(player->selectedSkin(), facade->defaultSkin->name) << "the special skin is not owned";
}

}  // namespace
}  // namespace GameTesting
