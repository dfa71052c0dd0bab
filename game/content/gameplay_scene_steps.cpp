#include "game/content/gameplay_scene.h"

namespace Game::Content {

std::vector<GameplaySceneStep> GameplaySceneSteps() {
  return {
      // Each content area adds one line here, in the order its objects must be built; e.g.
      // {"ui roots", &BuildUiRoots},
  };
}

}  // namespace Game::Content
