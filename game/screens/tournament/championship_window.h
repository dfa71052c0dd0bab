#pragma once

#include <array>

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

namespace Game::Screens {

class ChampionshipChestWindow;

// The championship bracket window: the board's fourteen places drawn (quarter-finals, semi-finals,
// final), each with the nickname of the card in it as typed. Shown when the championship level
// comes up and after every won championship match; each showing loads (or first generates) the
// table, moves the winners on after a won match, or plays the won final's animation, after which
// the chest opens. Its continue control leads on to the result screen, or to the menu when no
// match was played yet.
class ChampionshipWindow : public ::Utils::UI::Window {
 public:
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

  // Mirrors the board on the places.
  void Refresh();
  // The continue control.
  void Close() { flow.Close(); }

 protected:
  void Init() override;
  // The level and the match may be made after the window: it joins them here.
  void Start() override;
  void OnShown() override;
  void Update() override;
  void LateUpdate() override { Refresh(); }

 private:
  void WireBoard();

  ::Engine::Connection endingStarted_;
};

}  // namespace Game::Screens
