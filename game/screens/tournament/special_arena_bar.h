#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/scene/behaviour.h"
#include "game/screens/tournament/special_arena_progress.h"

namespace Engine {
class Image;
}

namespace Game::Screens {

// The special-arena bar drawn: one trophy place per image, lit once achieved, and the arena's
// picture lit once the set is full.
class SpecialArenaBar : public ::Engine::Behaviour {
 public:
  SpecialArenaUnlockProgress progress;
  std::vector<::Engine::Ref<::Engine::Image>> trophyImages;
  ::Engine::Ref<::Engine::Image> arenaImage;
  ::Engine::Color achievedColor{1.0f, 1.0f, 1.0f, 1.0f};
  ::Engine::Color pendingColor{0.5f, 0.5f, 0.5f, 1.0f};

  void Refresh();

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override { Refresh(); }
};

}  // namespace Game::Screens
