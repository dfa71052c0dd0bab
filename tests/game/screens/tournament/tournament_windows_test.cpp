// The tournament and stage windows as the scene builds them: their buttons reach their logic, and
// what the logic holds is what their widgets show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/content/stage_windows.h"
#include "game/content/tournament_windows.h"
#include "game/content/ui_palette.h"
#include "game/foundation/transitions/transitions_manager.h"
#include "game/foundation/ui/i_promo_square.h"
#include "engine/ui/canvas_group.h"
#include "game/screens/tournament/championship_window.h"
#include "game/screens/tournament/championship_chest_window.h"
#include "game/screens/tournament/championship_window.h"
#include "game/screens/tournament/leader_boards_window.h"
#include "game/screens/tournament/rate_me_window.h"
#include "game/screens/tournament/stage_progress_window.h"
#include "tests/game/foundation/foundation_test_support.h"
#include "tests/engine/scene/scene_test_support.h"
#include "tests/framework/core/run_folder.h"

namespace {

using Engine::SceneObject;
using Journal = std::vector<std::string>;

// The menu's promotional square as these windows reach it: every request noted.
class JournalSquare : public Engine::Behaviour, public Game::IPromoSquare {
 public:
  Journal calls;
  void Show() override { calls.push_back("Show"); }
  void Hide() override { calls.push_back("Hide"); }
};

// The ratings and the bracket are saved: in the fixture's own preference store.
class TournamentWindowsTest : public GameTesting::FoundationTest {
 protected:
  void SetUp() override {
    canvas_ = &SceneObject::Create("Main Canvas");
    canvas_->SetActive(false);
    canvas_->AddComponent<Engine::Canvas>();
    Game::Content::AddStageWindows(*canvas_);
    Game::Content::AddTournamentWindows(*canvas_);
    canvas_->SetActive(true);
    world_.StepFrame(0.02);
  }

  SceneObject& Object(const std::string& path) const {
    auto* found = canvas_->Transform().Find(path);
    EXPECT_NE(found, nullptr) << path;
    return found->GameObject();
  }
  template <typename T>
  T& Get(const std::string& path) const {
    auto* component = Object(path).GetComponent<T>();
    EXPECT_NE(component, nullptr) << path;
    return *component;
  }
  void Click(const std::string& path) const { Get<Engine::Button>(path).onClick.Raise(); }

  SceneObject* canvas_ = nullptr;
  // A fresh data folder: the rate popup saves a rating for good, which must not reach the next run.
  Velmora::Testing::RunFolder folder_{"tournament-windows", false};
};

TEST_F(TournamentWindowsTest, TheRateStarsRateThroughThePopupAndTheCloseControlsOnlyHideIt) {
  struct Case {
    const char* button;
    bool opensStore;
    bool rated;
  };
  // In this order: a rating is saved for good.
  for (const Case& c : {Case{"RateMePopUp/Panel/Close", false, false}, Case{"RateMePopUp/Panel/Later", false, false},
                        Case{"RateMePopUp/Panel/Star2", false, true}, Case{"RateMePopUp/Panel/Star5", true, true}}) {
    auto& window = Get<Game::Screens::RateMeWindow>("RateMePopUp");
    window.popup = Game::Screens::RateMePopUp{};
    std::vector<std::string> opened;
    window.popup.openUrl = [&opened](const std::string& link) {
      opened.push_back(link);
      return true;
    };
    // The window's hooks are put in at its set-up; a fresh popup takes them again.
    window.popup.showWindow = [&window] { window.Show(); };
    window.popup.hideWindow = [&window] { window.Hide(); };
    window.Show();
    ASSERT_FALSE(window.IsHidden());
    Click(c.button);
    EXPECT_TRUE(window.IsHidden()) << c.button;
    EXPECT_EQ(opened.size(), c.opensStore ? 1u : 0u) << c.button;
    EXPECT_EQ(window.popup.UserRated(), c.rated) << c.button;
  }
}

TEST_F(TournamentWindowsTest, TheLadderShowsOneCardPerPlaceWithNicknamesAsTypedAndThePlayersCardMarked) {
  auto& window = Get<Game::Screens::LeaderBoardsWindow>("LeaderBoardsWindow");
  window.ladder.Build({"Rusty", "<color=red>Bolt</color>", "Grip"}, 1, "Me");
  world_.StepFrame(0.02);
  const auto cards = window.ladder.Cards();
  ASSERT_EQ(cards.size(), 4u);
  for (std::size_t i = 0; i < window.cards.size(); ++i) {
    const auto& view = window.cards[i];
    ASSERT_NE(view.card.Get(), nullptr);
    EXPECT_EQ(view.card->ActiveSelf(), i < cards.size()) << "card " << i;
    if (i >= cards.size()) continue;
    EXPECT_EQ(view.nickname->GetText(), cards[i].nickname);
    EXPECT_FALSE(view.nickname->Settings().richText) << "a nickname is never markup";
    EXPECT_EQ(view.place->GetText(), std::to_string(cards[i].place));
    EXPECT_EQ(view.background->color == Game::Content::Palette::kPrimaryButton, cards[i].isPlayer) << "card " << i;
  }
}

TEST_F(TournamentWindowsTest, TheStageRowShowsTheLevelsStarsFullOrEmpty) {
  auto& window = Get<Game::Screens::StageProgressWindow>("StageProgressWindow");
  Game::Screens::FillStarRow({true, false, false, false}, false, window.levelStars.stars);
  world_.StepFrame(0.02);
  int shown = 0, full = 0;
  for (const auto& star : window.starImages) {
    if (!star->GameObject().ActiveSelf()) continue;
    ++shown;
    if (star->sprite == window.completedSprite) ++full;
  }
  EXPECT_EQ(shown, 3) << "one star per opponent but the last";
  EXPECT_EQ(full, 1);
}

TEST_F(TournamentWindowsTest, TheChestOpensWhenTheWonFinalReachesTheTopAndItsRowsShowOnlyWhatIsRevealed) {
  auto& window = Get<Game::Screens::ChampionshipChestWindow>("ChampionshipChestWindow");
  auto& bracket = Get<Game::Screens::ChampionshipWindow>("ChampionshipWindow");
  // No boost refills in this scene: the third reward is a skin.
  window.chest.canUseBoosts = [] { return false; };
  window.Show();
  world_.StepFrame(0.02);
  EXPECT_FALSE(window.chest.IsGettingReward());
  EXPECT_TRUE(window.tapHint->ActiveSelf());
  EXPECT_FALSE(window.revealHint->ActiveSelf());
  Click("ChampionshipChestWindow/Panel/Chest");
  EXPECT_FALSE(window.chest.IsGettingReward()) << "a tap never opens it: a second opening would draw again";
  ASSERT_TRUE(bracket.board.playerReachedTop) << "the bracket opens its chest";
  bracket.board.playerReachedTop();
  EXPECT_TRUE(window.chest.IsGettingReward());
  const auto drawn = window.chest.Rewards().size();
  window.chest.Opened();
  EXPECT_EQ(window.chest.Rewards().size(), drawn) << "an open chest is not drawn again";
  world_.StepFrame(0.02);
  for (const auto& row : window.rewardRows) EXPECT_FALSE(row.row->ActiveSelf()) << "nothing revealed yet";
  EXPECT_FALSE(window.tapHint->ActiveSelf()) << "open: the hint asks for the rewards";
  EXPECT_TRUE(window.revealHint->ActiveSelf());
  window.chest.PlayerTappedForReward();
  world_.StepFrame(0.02);
  ASSERT_FALSE(window.chest.Rewards().empty());
  EXPECT_TRUE(window.rewardRows[0].row->ActiveSelf());
  EXPECT_EQ(window.rewardRows[0].text->GetText().rfind(window.chest.Rewards()[0].Name, 0), 0u);
  while (window.chest.RevealedCount() < window.chest.Rewards().size()) window.chest.PlayerTappedForReward();
  world_.StepFrame(0.02);
  EXPECT_FALSE(window.revealHint->ActiveSelf()) << "every reward out";
  EXPECT_TRUE(window.collectButton->ActiveSelf());
}

// Both windows that follow a won match cover the menu: the square goes as they start showing and is
// asked for again as they start hiding, once each, whatever the fade does.
TEST_F(TournamentWindowsTest, TheLadderAndTheBracketTakeThePromoSquareAwayWhileTheyCoverTheMenu) {
  auto& square = SceneObject::Create("CrossPromo").AddComponent<JournalSquare>();
  SceneObject::Create("Transitions").AddComponent<Utils::TransitionsManager>();
  for (const char* name : {"LeaderBoardsWindow", "ChampionshipWindow"}) {
    auto& window = Get<Utils::UI::Window>(name);
    square.calls.clear();
    window.Show();
    EXPECT_EQ(square.calls, Journal{"Hide"}) << name;
    world_.StepFrames(20, 0.02);
    EXPECT_EQ(window.CurrentState(), Utils::UI::Window::State::Shown) << name;
    window.Hide();
    EXPECT_EQ(square.calls, (Journal{"Hide", "Show"})) << name << ": asked for as the window starts to go";
    world_.StepFrames(20, 0.02);
    EXPECT_EQ(square.calls, (Journal{"Hide", "Show"})) << name;
    EXPECT_EQ(window.CurrentState(), Utils::UI::Window::State::Hidden) << name;
  }
}

// At a championship's start the square goes at once; the bracket follows after its delay, asking for
// the square right before it shows (its own start of showing takes it away again), with the menu
// brought back when it closes.
TEST_F(TournamentWindowsTest, TheBracketOpensAfterItsDelayWithTheSquareAskedForJustBeforeAndTheMenuBehindIt) {
  auto& square = SceneObject::Create("CrossPromo").AddComponent<JournalSquare>();
  SceneObject::Create("Transitions").AddComponent<Utils::TransitionsManager>();
  auto& menuObject = SceneObject::Create("Menu");
  menuObject.SetActive(false);
  menuObject.AddComponent<Engine::Canvas>();
  menuObject.AddComponent<Engine::CanvasGroup>();
  auto& menu = menuObject.AddComponent<Utils::UI::Window>();
  menu.autoInitialize = true;
  menuObject.SetActive(true);
  menu.Show(false);
  auto& bracket = Get<Game::Screens::ChampionshipWindow>("ChampionshipWindow");
  ASSERT_FLOAT_EQ(bracket.leaderBoardsShowAfter, 2.0f);

  bracket.OpenAfterDelay(&menu);
  EXPECT_EQ(square.calls, Journal{"Hide"});
  EXPECT_TRUE(bracket.IsOpening());
  // Asked again half-way: the wait starts over rather than opening twice.
  world_.StepFrames(50, 0.02);
  bracket.OpenAfterDelay(&menu);
  world_.StepFrames(95, 0.02);
  EXPECT_TRUE(bracket.IsHidden()) << "1.9 s after the second call";
  EXPECT_EQ(square.calls, (Journal{"Hide", "Hide"}));
  world_.StepFrames(10, 0.02);
  EXPECT_FALSE(bracket.IsOpening());
  EXPECT_FALSE(bracket.IsHidden());
  EXPECT_EQ(square.calls, (Journal{"Hide", "Hide", "Show", "Hide"}));
  world_.StepFrames(20, 0.02);
  EXPECT_TRUE(menu.IsHidden()) << "the bracket covers the menu";

  bracket.Hide();
  world_.StepFrames(20, 0.02);
  EXPECT_EQ(menu.CurrentState(), Utils::UI::Window::State::Shown) << "the menu comes back with the bracket's close";
  EXPECT_EQ(square.calls.back(), "Show");
}

}  // namespace
