#pragma once

#include "engine/scene/behaviour.h"

namespace Engine {

class SceneObject;

// Alpha and interaction for a whole branch of the interface. Groups multiply down the tree until one
// that ignores its parents.
class CanvasGroup : public Behaviour {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // The product of the alphas of the enabled groups on the object and above it.
  static float EffectiveAlpha(const SceneObject& object);
  // False when an enabled group on the object or above it (up to one that ignores its parents) is
  // not interactable.
  static bool AllowsInteraction(const SceneObject& object);
  static bool AllowsRaycasts(const SceneObject& object);
};

}  // namespace Engine
