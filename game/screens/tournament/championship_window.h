#pragma once

#include <array>
#include <memory>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "game/foundation/windows/window.h"
#include "game/screens/tournament/championship_board.h"
#include "game/screens/tournament/tournament_ladder.h"

namespace Engine {
class Image;
class SceneObject;
class Text;
}  // namespace Engine

namespace Utils {
class Transition;
}

namespace Game::Screens {

class ChampionshipChestWindow;

// The championship bracket window: the board's fourteen places drawn (quarter-finals, semi-finals,
// final), each with the nickname of the card in it as typed. Shown when the championship level
// comes up and after every won championship match; each showing loads (or first generates) the
// table, moves the winners on after a won match, or plays the won final's animation, after which
// the chest opens. Its continue control leads on to the result screen, or to the menu when no
// match was played yet. It stands where the leaderboards window shows its bracket, so it takes the
// menu's promotional square away as the leaderboards window does.
class ChampionshipWindow : public ::Utils::UI::Window {
 public:
  static constexpr float kLeaderBoardsShowAfter = 2.0f;

  struct PlaceView {
    ::Engine::Ref<::Engine::Image> background;
    ::Engine::Ref<::Engine::Text> nickname;
  };

  ChampionshipBoard board;
  LeaderBoardsFlow flow;
  std::array<PlaceView, ChampionshipBoard::kPlaces> places;
  // Beside the cup: the won final's winner.
  PlaceView winView;
  ::Engine::Ref<::Engine::SceneObject> okButton;
  // Jumps in over the bracket when the final is won.
  ::Engine::Ref<ChampionshipChestWindow> chestWindow;
  ::Engine::Color playerColor{1.0f, 1.0f, 1.0f, 1.0f};
  ::Engine::Color otherColor{1.0f, 1.0f, 1.0f, 1.0f};
  ::Engine::Color emptyColor{1.0f, 1.0f, 1.0f, 1.0f};
  float leaderBoardsShowAfter = kLeaderBoardsShowAfter;

  // The championship's start: the promotional square goes at once; after leaderBoardsShowAfter
  // seconds it is asked for again and the bracket shows with `backWindow` (the main menu) brought
  // back when it closes. A second call while one waits starts the wait over.
  void OpenAfterDelay(::Utils::UI::Window* backWindow);
  bool IsOpening() const { return opening_ != nullptr; }
  // Calls off a wait of OpenAfterDelay (the level left the championship meanwhile).
  void StopOpening();

  // Mirrors the board on the places.
  void Refresh();
  // The continue control.
  void Close() { flow.Close(); }

 protected:
  void OnStartShowing() override;
  void OnStartHiding() override;
  void OnDestroy() override;
  void Init() override;
  // The level and the match may be made after the window: it joins them here.
  void Start() override;
  void OnShown() override;
  void Update() override;
  void LateUpdate() override { Refresh(); }

 private:
  void WireBoard();

  std::shared_ptr<::Utils::Transition> opening_;

  ::Engine::Connection endingStarted_;
};

}  // namespace Game::Screens
