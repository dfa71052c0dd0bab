#pragma once

#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "game/foundation/windows/window.h"
#include "game/screens/tournament/level_stars.h"

namespace Engine {
class Image;
class SceneObject;
class Sprite;
}  // namespace Engine

namespace Game::Screens {

// The stage progress window: the row of stars of `LevelStars`, drawn. Star images are handed over
// by the scene in row order; a star past the images is not drawn.
class StageProgressWindow : public ::Utils::UI::Window {
 public:
  LevelStars levelStars;
  std::vector<::Engine::Ref<::Engine::Image>> starImages;
  std::shared_ptr<const ::Engine::Sprite> completedSprite;
  std::shared_ptr<const ::Engine::Sprite> emptySprite;
  // The "next fight" banner, shown for a moment when the next opponent drives in.
  ::Engine::Ref<::Engine::SceneObject> nextFightText;

  // Mirrors the stars' state on their images.
  void Refresh();

 protected:
  void Init() override;
  void Update() override;
  void LateUpdate() override { Refresh(); }
};

}  // namespace Game::Screens
