#include "game/screens/tournament/championship_window.h"

#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/foundation/transitions/transitions_manager.h"
#include "game/foundation/ui/i_promo_square.h"

namespace Game::Screens {

void ChampionshipWindow::OpenAfterDelay(::Utils::UI::Window* backWindow) {
  if (auto* square = ::Game::IPromoSquare::Instance()) square->Hide();
  StopOpening();
  ::Engine::Ref<ChampionshipWindow> self(this);
  ::Engine::Ref<::Utils::UI::Window> back(backWindow);
  const auto open = [self, back] {
    auto* window = self.Get();
    if (window == nullptr) return;
    window->opening_.reset();
    if (auto* square = ::Game::IPromoSquare::Instance()) square->Show();
    window->Show(back.Get(), nullptr);
  };
  auto* transitions = ::Utils::TransitionsManager::Instance();
  if (transitions == nullptr) {
    open();
    return;
  }
  opening_ = transitions->StartTransition(leaderBoardsShowAfter, {}, open);
}

void ChampionshipWindow::StopOpening() {
  if (!opening_) return;
  if (auto* transitions = ::Utils::TransitionsManager::Instance()) transitions->StopTransition(opening_);
  opening_.reset();
}

void ChampionshipWindow::OnStartShowing() {
  if (auto* square = ::Game::IPromoSquare::Instance()) square->Hide();
}

void ChampionshipWindow::OnStartHiding() {
  if (auto* square = ::Game::IPromoSquare::Instance()) square->Show();
}

void ChampionshipWindow::OnDestroy() {
  StopOpening();
  Window::OnDestroy();
}

void ChampionshipWindow::Update() { board.Step(::Engine::Time::DeltaTime()); }

void ChampionshipWindow::Refresh() {
  const auto& cards = board.Cards();
  for (int place = 0; place < ChampionshipBoard::kPlaces; ++place) {
    const PlaceView& view = places[static_cast<std::size_t>(place)];
    const int index = board.CardInPlace(place);
    const auto* card = index >= 0 ? &cards[static_cast<std::size_t>(index)] : nullptr;
    // A place's match: the quarter-finals hold places 0-7, two places to a match.
    const float opacity = board.MatchOpacity(place / 2);
    if (auto* background = view.background.Get()) {
      auto color = card == nullptr ? emptyColor : card->isPlayer ? playerColor : otherColor;
      color.a *= opacity;
      background->color = color;
    }
    if (auto* nickname = view.nickname.Get()) nickname->SetText(card ? card->nickName : std::string());
  }
  if (auto* ok = okButton.Get()) ok->SetActive(board.OkButtonShown());
}

}  // namespace Game::Screens
