#pragma once

#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/foundation/windows/window.h"
#include "game/screens/tournament/level_stars.h"
#include "game/screens/tournament/tournament_texts.h"

namespace Engine {
class Image;
class SceneObject;
class Sprite;
}  // namespace Engine

namespace Game::Screens {

// The stage progress window: the row of stars of `LevelStars`, drawn, and the next-fight banner.
// It shows and hides with the main menu, follows the match's result and the level's restores, and
// after a won fight on an ordinary level its banner restores the level when it hides. Star images
// are handed over by the scene in row order; a star past the images is not drawn.
class StageProgressWindow : public ::Utils::UI::Window {
 public:
  LevelStars levelStars;
  std::vector<::Engine::Ref<::Engine::Image>> starImages;
  std::shared_ptr<const ::Engine::Sprite> completedSprite;
  std::shared_ptr<const ::Engine::Sprite> emptySprite;
  // What holds the row: on screen exactly while the row is.
  ::Engine::Ref<::Engine::SceneObject> levelsStarsContent;
  // The next-fight banner between two fights of a level, and its continue button.
  NextFightText nextFight;
  ::Engine::Ref<::Engine::SceneObject> nextFightText;
  ::Engine::Ref<::Engine::SceneObject> nextFightButton;

  // Mirrors the stars' state on their images and the banner's on its objects.
  void Refresh();
  // The banner's continue button.
  void NextFightClicked() { nextFight.Hide(); }

 protected:
  void Init() override;
  // The menu, the result screen and the level may be made after the window: it joins them here.
  void Start() override;
  void OnStartShowing() override { levelStars.MainWindowStartsShowing(); }
  void OnShown() override { levelStars.Shown(); }
  void Update() override;
  void LateUpdate() override { Refresh(); }

 private:
  ::Engine::Connection menuShown_;
  ::Engine::Connection menuHidden_;
  ::Engine::Connection completed_;
  ::Engine::Connection restored_;
  ::Engine::Connection continued_;
  ::Engine::Connection opponentChanged_;
  ::Engine::Connection levelStarted_;
  ::Engine::Connection nextFightHidden_;
};

}  // namespace Game::Screens
