#include <gtest/gtest.h>

#include <string>

#include "game/duel/level/special_level_config.h"
#include "game/screens/stage/stage_completed_window.h"
#include "game/screens/tournament/championship_board.h"
#include "game/screens/tournament/championship_chest_window.h"
#include "game/screens/tournament/championship_window.h"
#include "tests/game/screens/flow/play_flow_fixture.h"

namespace GameTesting {
namespace {

using Game::Screens::ChampionshipBoard;
using Game::Screens::ChampionshipChestWindow;
using Game::Screens::ChampionshipWindow;
using Game::Screens::CompleteWindow;
using Game::Screens::MainWindow;

// A saved championship in progress: the game starts on the championship level and plays its three
// fights from the menu, the bracket between them and the chest after the final.
class ChampionshipFlowTest : public PlayFlowTest {
 protected:
  void StartChampionship() {
    UserDataManager::Instance().Save(Game::Level::SpecialLevelConfig::kIsInChampionshipsKey, true);
    // A returning player, so that nothing waits for the first fight of an installation.
    UserDataManager::Instance().Save(Bootstrap::SessionsCountDataKey, 3);
    Bootstrap::ResetSessionCounter();
    StartGame();
    bracket = Engine::FindObjectOfType<ChampionshipWindow>(true);
    chest = Engine::FindObjectOfType<ChampionshipChestWindow>(true);
    ASSERT_NE(bracket, nullptr);
    ASSERT_NE(chest, nullptr);
    restores = 0;
    restored_ = level->Restored.Connect([this] { ++restores; });
  }

  // The place the player's card stands in: a place name, or the win view.
  std::string PlayerPlace() const {
    for (const auto& card : bracket->board.Cards()) {
      if (card.isPlayer) return card.parentName;
    }
    return {};
  }
  static bool InPlaces(const std::string& place, int first, int last) {
    for (int i = first; i <= last; ++i) {
      if (place == ChampionshipBoard::PlaceName(i)) return true;
    }
    return false;
  }

  // PLAY until a fight is won: a lost championship fight goes straight to the result, whose
  // button restores the same fight, and changes nothing on the board.
  void WinFight(int opponent) {
    for (int attempt = 0; attempt < 4; ++attempt) {
      ASSERT_TRUE(FramesUntil([&] { return NextFightInMenu(opponent); }, 20.0)) << "fight " << opponent;
      const std::string before = PlayerPlace();
      StrongPlayer();
      Click(*MainWindow::Instance(), "PlayButton");
      ASSERT_TRUE(FramesUntil([&] { return ResultShown() || Shown(bracket); }, 90.0));
      if (Shown(bracket)) return;
      EXPECT_EQ(PlayerPlace(), before) << "a lost fight leaves the bracket as it was";
      Frames(20);
      Click(*CompleteWindow::Instance(), "NormalButton");
    }
    FAIL() << "fight " << opponent << " was never won";
  }

  // The bracket after a won fight leads on to the result, whose plain reward restores the level.
  void CloseBracketAndTakeTheReward() {
    ASSERT_TRUE(FramesUntil([&] { return bracket->okButton->ActiveInHierarchy(); }, 10.0));
    EXPECT_FALSE(ResultShown()) << "the result waits for the bracket";
    Click(*bracket, "OkButton");
    ASSERT_TRUE(FramesUntil([this] { return ResultShown(); }, 5.0));
    EXPECT_TRUE(bracket->IsHidden());
    Frames(20);
    Click(*CompleteWindow::Instance(), "NormalButton");
  }

  ChampionshipWindow* bracket = nullptr;
  ChampionshipChestWindow* chest = nullptr;
  int restores = 0;
  Engine::Connection restored_;
};

TEST_F(ChampionshipFlowTest, TheBracketFollowsEachWonFightAndTheWonFinalsChestPaysOnce) {
  StartChampionship();
  ASSERT_TRUE(FramesUntil([this] { return level->IsConfigReady(); }, 15.0));
  ASSERT_TRUE(level->IsSpecialLevelNow()) << "the saved championship is played first";
  EXPECT_FALSE(MenuShown()) << "the championship level opens on its bracket, not the menu";

  // The bracket comes by itself with the table drawn: the player and eight nicknames as typed.
  ASSERT_TRUE(FramesUntil([this] { return Shown(bracket); }, 5.0));
  EXPECT_TRUE(InPlaces(PlayerPlace(), 0, 7)) << PlayerPlace();
  EXPECT_TRUE(bracket->board.TableGenerated());
  EXPECT_EQ(bracket->places[static_cast<std::size_t>(bracket->board.CardIn(PlayerPlace()))].nickname->GetText(),
            player->nickname());
  Click(*bracket, "OkButton");
  ASSERT_TRUE(FramesUntil([this] { return MenuShown() && bracket->IsHidden(); }, 5.0)) << "the menu behind the bracket";

  // Quarter-final and semi-final: each win moves the player on by one match.
  WinFight(0);
  EXPECT_TRUE(InPlaces(PlayerPlace(), 8, 11)) << PlayerPlace();
  EXPECT_EQ(restores, 0) << "nothing restores the level before the result's button";
  CloseBracketAndTakeTheReward();
  EXPECT_EQ(restores, 1);
  WinFight(1);
  EXPECT_TRUE(InPlaces(PlayerPlace(), 12, 13)) << PlayerPlace();
  CloseBracketAndTakeTheReward();

  // The final: the winner's card moves to the win view, the chest jumps in and opens.
  const std::int32_t gemsBefore = player->Gems();
  const std::size_t carsBefore = player->unlockedCars().size();
  WinFight(2);
  EXPECT_FALSE(bracket->okButton->ActiveInHierarchy()) << "no way on while the chest is full";
  ASSERT_TRUE(FramesUntil([this] { return Shown(chest) && chest->chest.IsGettingReward(); }, 5.0));
  EXPECT_EQ(PlayerPlace(), ChampionshipBoard::kWinView);
  EXPECT_FALSE(bracket->board.TableGenerated()) << "the next championship draws a new table";
  EXPECT_FALSE(Game::Level::SpecialLevelConfig::Instance()->IsInChampionships());
  const auto rewards = chest->chest.Rewards();
  ASSERT_GE(rewards.size(), 2u);
  EXPECT_EQ(rewards[0].type, Game::Screens::ChestRewardType::GEMS) << "the first championship's chest holds gems";
  EXPECT_EQ(player->Gems(), gemsBefore + 3) << "paid when drawn";
  EXPECT_EQ(player->unlockedCars().size(), carsBefore + 1) << "the first car the player lacks";

  // One reveal per tap, a tap only counting once the cooldown is over.
  for (std::size_t revealed = 1; revealed <= rewards.size(); ++revealed) {
    Frames(60);
    Click(*chest, "Chest");
    Click(*chest, "Chest");
    Frames(2);
    EXPECT_EQ(chest->chest.RevealedCount(), revealed);
  }
  ASSERT_TRUE(FramesUntil([this] { return chest->collectButton->ActiveInHierarchy(); }, 3.0));
  Click(*chest, "Collect");
  ASSERT_TRUE(FramesUntil([this] { return chest->IsHidden(); }, 5.0));
  EXPECT_TRUE(bracket->okButton->ActiveInHierarchy()) << "every reward out: the way on shows";

  // Result, stage completed, and on to the next level: nothing is paid again on the way.
  CloseBracketAndTakeTheReward();
  auto* stage = Game::Screens::StageCompletedWindow::Instance();
  ASSERT_NE(stage, nullptr);
  ASSERT_TRUE(FramesUntil([&] { return Shown(stage); }, 5.0)) << "the won final ends the stage";
  Click(*stage, "NextButton");
  ASSERT_TRUE(FramesUntil([this] { return level->IsConfigReady() && !level->IsSpecialLevelNow() && MenuShown(); }, 20.0));
  Frames(50);
  EXPECT_EQ(player->Gems(), gemsBefore + 3) << "the chest paid exactly once";
  EXPECT_EQ(player->unlockedCars().size(), carsBefore + 1);
  EXPECT_TRUE(bracket->IsHidden());
  EXPECT_TRUE(chest->IsHidden());

  // The saved profile, read back from the file.
  const auto file = Engine::Prefs::File();
  Engine::Prefs::Reset();
  Engine::Prefs::Open(file);
  const auto saved = Game::Player::PlayerData::Parse(Engine::Prefs::GetString(Game::Player::PlayerFacade::kSaveKey));
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->gems, gemsBefore + 3);
  EXPECT_EQ(saved->unlockedCars.size(), carsBefore + 1);
  EXPECT_FALSE(UserDataManager::Instance().LoadBool(Game::Level::SpecialLevelConfig::kIsInChampionshipsKey, true))
      << "the championship is over in the store as well";
  EXPECT_FALSE(UserDataManager::Instance().LoadBool(ChampionshipBoard::kTableGeneratedKey, true));
  EXPECT_EQ(logs_.Count(Engine::LogKind::Exception), 0u);
}

}  // namespace
}  // namespace GameTesting
