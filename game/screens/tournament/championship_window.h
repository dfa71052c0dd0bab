#pragma once

#include <array>
#include <memory>

#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "game/foundation/windows/window.h"
#include "game/screens/tournament/championship_board.h"

namespace Engine {
class Image;
class SceneObject;
class Text;
}  // namespace Engine

namespace Utils {
class Transition;
}

namespace Game::Screens {

// The championship bracket window: the board's fourteen places drawn (quarter-finals, semi-finals,
// final), each with the nickname of the card in it as typed. It stands where the leaderboards window
// shows its bracket, so it takes the menu's promotional square away as the leaderboards window does.
class ChampionshipWindow : public ::Utils::UI::Window {
 public:
  static constexpr float kLeaderBoardsShowAfter = 2.0f;

  struct PlaceView {
    ::Engine::Ref<::Engine::Image> background;
    ::Engine::Ref<::Engine::Text> nickname;
  };

  ChampionshipBoard board;
  std::array<PlaceView, ChampionshipBoard::kPlaces> places;
  ::Engine::Ref<::Engine::SceneObject> okButton;
  ::Engine::Color playerColor{1.0f, 1.0f, 1.0f, 1.0f};
  ::Engine::Color otherColor{1.0f, 1.0f, 1.0f, 1.0f};
  ::Engine::Color emptyColor{1.0f, 1.0f, 1.0f, 1.0f};
  float leaderBoardsShowAfter = kLeaderBoardsShowAfter;

  // The championship's start: the promotional square goes at once; after leaderBoardsShowAfter
  // seconds it is asked for again and the bracket shows with `backWindow` (the main menu) brought
  // back when it closes. A second call while one waits starts the wait over.
  void OpenAfterDelay(::Utils::UI::Window* backWindow);
  bool IsOpening() const { return opening_ != nullptr; }

  // Mirrors the board on the places.
  void Refresh();

 protected:
  void OnStartShowing() override;
  void OnStartHiding() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override { Refresh(); }

 private:
  void StopOpening();

  std::shared_ptr<::Utils::Transition> opening_;
};

}  // namespace Game::Screens
