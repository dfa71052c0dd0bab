#pragma once

#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref_remap.h"
#include "engine/ui/canvas.h"

namespace Game::Level {

// A gesture for clean screenshots: more than three fingers, or the H key, switches the interface
// off or on. One gesture flips it once, however long it is held.
class HideUi : public ::Engine::Behaviour {
 public:
  static constexpr int kTouchesToToggle = 4;

  ::Engine::Ref<::Engine::Canvas> canvas;
  bool canToggle = true;

  void Toggle();

 protected:
  void Update() override;
  void RemapReferences(const ::Engine::RefRemap& remap) override { remap(canvas); }
};

}  // namespace Game::Level
