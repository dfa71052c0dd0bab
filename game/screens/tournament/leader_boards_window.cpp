/*
 * Draws the tournament ladder and links it to its window. Init gives the flow its show and hide
 * calls and turns the ladder's arrival at the top into the static OnPlayerReachedTop event. Update
 * advances the ladder by the frame's time, and Refresh, run from LateUpdate, copies the resulting
 * cards onto the scene's views.
 */
#include "game/screens/tournament/leader_boards_window.h"

#include <string>

#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/foundation/ui/i_promo_square.h"

namespace Game::Screens {

void LeaderBoardsWindow::Init() {
  ::Engine::Ref<LeaderBoardsWindow> self(this);
  flow.showWindow = [self] {
    if (auto* window = self.Get()) window->Show();
  };
  flow.hideWindow = [self] {
    if (auto* window = self.Get()) window->Hide();
  };
  ladder.playerReachedTop = [] { OnPlayerReachedTop.Raise(); };
}

void LeaderBoardsWindow::OnStartShowing() {
  if (auto* square = ::Game::IPromoSquare::Instance()) square->Hide();
}

void LeaderBoardsWindow::OnStartHiding() {
  if (auto* square = ::Game::IPromoSquare::Instance()) square->Show();
}

void LeaderBoardsWindow::Update() { ladder.Step(::Engine::Time::DeltaTime()); }

void LeaderBoardsWindow::Refresh() {
  const auto shown = ladder.Cards();
  // The loop follows the views, not the ladder: with five views and three cards, views 3 and 4 are
  // switched off, while cards beyond the last view are not drawn.
  for (std::size_t i = 0; i < cards.size(); ++i) {
    const CardView& view = cards[i];
    auto* object = view.card.Get();
    if (object == nullptr) continue;
    const bool used = i < shown.size();
    object->SetActive(used);
    if (!used) continue;
    const LadderCard& card = shown[i];
    if (auto* background = view.background.Get()) background->color = card.isPlayer ? playerColor : opponentColor;
    if (auto* group = object->GetComponent<::Engine::CanvasGroup>()) group->alpha = card.opacity;
    if (auto* place = view.place.Get()) place->SetText(std::to_string(card.place));
    if (auto* nickname = view.nickname.Get()) nickname->SetText(card.nickname);
    if (auto* champion = view.champion.Get()) champion->GameObject().SetActive(card.showsChampion);
  }
  // Idle counts too, so the window can be left when no climb is running.
  if (auto* next = goNext.Get()) next->SetActive(ladder.CurrentPhase() == TournamentLadder::Phase::Idle || ladder.GoNextShown());
}

}  // namespace Game::Screens
