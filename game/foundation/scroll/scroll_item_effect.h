#pragma once

#include <glm/vec3.hpp>

#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/scroll_rect.h"

namespace Utils::UI {

// The shared part of the item effects: the scroll view an item measures itself against, found the
// first time the item is enabled. Without one the effect removes itself.
class ScrollItemEffect : public Engine::Behaviour {
 public:
  Engine::Ref<Engine::ScrollRect> scrollRect;

 protected:
  void OnEnable() override;
  void RemapReferences(const Engine::RefRemap& remap) override;
  // 0 at the view's centre, 1 from `distance` outwards (x-y plane).
  float Closeness(float distance) const;
  virtual void Found() {}

 private:
  bool lookedUp_ = false;
};

}  // namespace Utils::UI
