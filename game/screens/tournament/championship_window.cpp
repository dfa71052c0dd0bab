/*
 * Ties the championship board to the scene. Init fills the callbacks of the flow and the board,
 * Start passes on won matches, and OnShown hands the board the level's opponents and the player's
 * nickname. Update then advances the board, and Refresh, run from LateUpdate, copies its state to
 * the images and texts. A won final leaves the board through its callbacks and reaches the chest
 * window. A delayed opening is held in opening_ until it fires or is called off.
 */
#include "game/screens/tournament/championship_window.h"

#include <string>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/duel/level/duel_level.h"
#include "game/duel/level/level_config.h"
#include "game/duel/level/special_level_config.h"
#include "game/duel/opponent/name_generator.h"
#include "game/duel/player/player_facade.h"
#include "game/foundation/transitions/transitions_manager.h"
#include "game/foundation/ui/i_promo_square.h"
#include "game/screens/seams/screens_level.h"
#include "game/screens/top_bar/bottom_view.h"
#include "game/screens/tournament/championship_chest_window.h"
#include "game/screens/tournament/leader_boards_window.h"

namespace Game::Screens {

namespace {

::Game::Level::SpecialLevelConfig* Championship() { return ::Game::Level::SpecialLevelConfig::Instance(); }

}  // namespace

void ChampionshipWindow::Init() {
  ::Engine::Ref<ChampionshipWindow> self(this);
  // The callbacks hold a Ref instead of a bare this and test Get() on each run, so one that finds
  // no window does nothing.
  flow.showWindow = [self] {
    if (auto* window = self.Get()) window->Show();
  };
  flow.hideWindow = [self] {
    if (auto* window = self.Get()) window->Hide();
  };
  WireBoard();
}

// What the board does outside itself: the championship level's cars and its end, the chest.
void ChampionshipWindow::WireBoard() {
  ::Engine::Ref<ChampionshipWindow> self(this);
  // A board callback that is already set is kept, so one supplied before Init wins; the flow's two
  // callbacks are overwritten regardless.
  if (!board.prepareChampionships) {
    board.prepareChampionships = [] {
      if (auto* championship = Championship()) championship->PrepareChampionships();
    };
  }
  if (!board.completeChampionships) {
    board.completeChampionships = [] {
      if (auto* championship = Championship()) championship->CompleteChampionships();
    };
  }
  // The chest jumps in while the winner's card moves to the win view, and opens when it arrives.
  if (!board.playerReachedTopAnimationStarted) {
    board.playerReachedTopAnimationStarted = [self](float) {
      auto* window = self.Get();
      if (auto* chest = window ? window->chestWindow.Get() : nullptr) chest->Show();
    };
  }
  if (!board.playerReachedTop) {
    board.playerReachedTop = [self] {
      auto* window = self.Get();
      if (auto* chest = window ? window->chestWindow.Get() : nullptr) chest->chest.Opened();
      // Raised even when there is no chest window, so listeners hear of a won championship through
      // the same event as a topped ladder.
      LeaderBoardsWindow::OnPlayerReachedTop.Raise();
    };
  }
}

void ChampionshipWindow::Start() {
  auto* level = IScreensLevel::Instance();
  if (level == nullptr) return;
  endingStarted_ = level->EndingStartedEvent().Connect([this](bool playerWon) {
    auto* championship = Championship();
    // The championship check keeps a win on any other level from moving the bracket on.
    if (playerWon && championship != nullptr && championship->IsInChampionships()) board.PlayerWonMatch();
  });
}

void ChampionshipWindow::OnShown() {
  if (auto* bottom = BottomView::Instance()) bottom->Hide();
  if (auto* level = IScreensLevel::Instance()) {
    if (auto* booster = level->BoosterWindow()) booster->Hide();
  }
  auto* level = ::Game::Level::IDuelLevel::Instance();
  std::vector<std::string> opponents;
  std::string nickname;
  bool finalJustWon = false;
  if (level != nullptr) {
    finalJustWon = level->IsLastOpponentOfMapNow();
    if (const auto* config = level->CurrentConfig()) {
      for (const auto& opponent : config->opponents) opponents.push_back(opponent.nickName());
    }
    if (const auto* player = level->Player()) nickname = player->nickname();
  }
  // The board is activated even with no level: it then gets no opponents, an empty nickname and
  // finalJustWon false. The last argument lets it ask for a random name when it needs one, and
  // yields an empty string when there is no generator.
  board.Activate(finalJustWon, opponents, nickname, [] {
    auto* names = ::Game::Player::NameGenerator::Instance();
    return names != nullptr ? names->GetRandomName() : std::string();
  });
}

void ChampionshipWindow::OpenAfterDelay(::Utils::UI::Window* backWindow) {
  if (auto* square = ::Game::IPromoSquare::Instance()) square->Hide();
  // Dropping the earlier wait first leaves at most one opening pending, and the newest backWindow
  // is the one used.
  StopOpening();
  ::Engine::Ref<ChampionshipWindow> self(this);
  ::Engine::Ref<::Utils::UI::Window> back(backWindow);
  const auto open = [self, back] {
    auto* window = self.Get();
    if (window == nullptr) return;
    // Cleared before the window shows, so IsOpening() is already false for whatever runs during
    // the showing.
    window->opening_.reset();
    // Comes before the window's Show because OnStartShowing hides the square again; in the reverse
    // order the square would be left showing over the bracket.
    if (auto* square = ::Game::IPromoSquare::Instance()) square->Show();
    window->Show(back.Get(), nullptr);
  };
  auto* transitions = ::Utils::TransitionsManager::Instance();
  if (transitions == nullptr) {
    // With no transitions manager there is nothing to time the wait, so the bracket opens at once
    // and opening_ stays empty.
    open();
    return;
  }
  opening_ = transitions->StartTransition(leaderBoardsShowAfter, {}, open);
}

void ChampionshipWindow::StopOpening() {
  if (!opening_) return;
  if (auto* transitions = ::Utils::TransitionsManager::Instance()) transitions->StopTransition(opening_);
  // Reset even when the manager is gone, so IsOpening() does not go on reporting a wait that can
  // no longer be stopped.
  opening_.reset();
}

void ChampionshipWindow::OnStartShowing() {
  if (auto* square = ::Game::IPromoSquare::Instance()) square->Hide();
}

void ChampionshipWindow::OnStartHiding() {
  if (auto* square = ::Game::IPromoSquare::Instance()) square->Show();
}

void ChampionshipWindow::OnDestroy() {
  // The wait is called off before the base class tears the window down, so no transition is left
  // running for it.
  StopOpening();
  Window::OnDestroy();
}

void ChampionshipWindow::Update() { board.Step(::Engine::Time::DeltaTime()); }

void ChampionshipWindow::Refresh() {
  const auto& cards = board.Cards();
  for (int place = 0; place < ChampionshipBoard::kPlaces; ++place) {
    const PlaceView& view = places[static_cast<std::size_t>(place)];
    // A negative index means the place is empty: it gets emptyColor and a blank nickname, which
    // also wipes the name of a card that has moved on.
    const int index = board.CardInPlace(place);
    const auto* card = index >= 0 ? &cards[static_cast<std::size_t>(index)] : nullptr;
    // A place's match: the quarter-finals hold places 0-7, two places to a match.
    const float opacity = board.MatchOpacity(place / 2);
    if (auto* background = view.background.Get()) {
      auto color = card == nullptr ? emptyColor : card->isPlayer ? playerColor : otherColor;
      // The opacity scales the alpha of a local copy, so the configured colour keeps its own
      // value: alpha 0.8 at opacity 0.5 draws at 0.4. Places 4 and 5 both divide to match 2 and
      // therefore fade together.
      color.a *= opacity;
      background->color = color;
    }
    if (auto* nickname = view.nickname.Get()) nickname->SetText(card ? card->nickName : std::string());
  }
  const int winner = board.CardIn(ChampionshipBoard::kWinView);
  if (auto* background = winView.background.Get()) background->GameObject().SetActive(winner >= 0);
  if (auto* nickname = winView.nickname.Get()) {
    nickname->SetText(winner >= 0 ? cards[static_cast<std::size_t>(winner)].nickName : std::string());
  }
  if (auto* ok = okButton.Get()) ok->SetActive(board.OkButtonShown());
}

}  // namespace Game::Screens
