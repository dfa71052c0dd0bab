#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"

namespace Engine {
class MeshRenderer;
}

namespace Game::Screens {

class GaradgeView;

// One decoration of the garage room, present at some garage levels; it appears and disappears
// through the upgrade effect when the level changes.
class GaradgeElement : public ::Engine::Behaviour {
 public:
  std::vector<std::int32_t> levels;
  bool useEffects = true;

  void Init(GaradgeView& view);
  void OnGaradgeLevelChanged(std::int32_t level);
  void ShowPlayed();
  void HidePlayed();

  ::Engine::MeshRenderer* MeshRenderer() const { return meshRenderer_.Get(); }

 private:
  bool PresentAt(std::int32_t level) const;

  ::Engine::Ref<::Engine::MeshRenderer> meshRenderer_;
  ::Engine::Ref<GaradgeView> garadgeView_;
  ::Engine::Connection levelChanged_;
};

}  // namespace Game::Screens
