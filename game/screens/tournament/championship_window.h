#pragma once

#include <array>

#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "game/foundation/windows/window.h"
#include "game/screens/tournament/championship_board.h"

namespace Engine {
class Image;
class SceneObject;
class Text;
}  // namespace Engine

namespace Game::Screens {

// The championship bracket window: the board's fourteen places drawn (quarter-finals, semi-finals,
// final), each with the nickname of the card in it as typed.
class ChampionshipWindow : public ::Utils::UI::Window {
 public:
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

  // Mirrors the board on the places.
  void Refresh();

 protected:
  void Update() override;
  void LateUpdate() override { Refresh(); }
};

}  // namespace Game::Screens
