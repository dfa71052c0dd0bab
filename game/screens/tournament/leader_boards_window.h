#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "game/foundation/windows/window.h"
#include "game/screens/tournament/tournament_ladder.h"

namespace Engine {
class Image;
class SceneObject;
class Text;
}  // namespace Engine

namespace Game::Screens {

// The tournament leaderboard window: the ladder's cards drawn from place 1 down, and the control
// that leads on to the result screen once the climb (and its trophy flight) is over.
class LeaderBoardsWindow : public ::Utils::UI::Window {
 public:
  // One drawn card; the scene hands them over from the top place down.
  struct CardView {
    // The whole card, hidden when the ladder is shorter; a canvas group on it takes the opacity.
    ::Engine::Ref<::Engine::SceneObject> card;
    ::Engine::Ref<::Engine::Image> background;
    ::Engine::Ref<::Engine::Text> place;
    ::Engine::Ref<::Engine::Text> nickname;
    // Shown on the card at place 1: the champion's crown.
    ::Engine::Ref<::Engine::Image> champion;
  };

  // Raised when the player's card reaches the top of a room's ladder.
  static inline ::Engine::Event<> OnPlayerReachedTop;

  TournamentLadder ladder;
  LeaderBoardsFlow flow;
  std::vector<CardView> cards;
  ::Engine::Ref<::Engine::SceneObject> goNext;
  ::Engine::Color playerColor{1.0f, 1.0f, 1.0f, 1.0f};
  ::Engine::Color opponentColor{1.0f, 1.0f, 1.0f, 1.0f};

  // Mirrors the ladder on the cards.
  void Refresh();
  // The continue control.
  void Close() { flow.Close(); }

 protected:
  void Init() override;
  // The menu's promotional square goes while the window covers the menu, and is asked for again
  // as it leaves.
  void OnStartShowing() override;
  void OnStartHiding() override;
  void Update() override;
  void LateUpdate() override { Refresh(); }
};

}  // namespace Game::Screens
