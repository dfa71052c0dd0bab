#pragma once

#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/scene/scene_object.h"

namespace Engine {

class BaseRaycaster;

// One object under a pointer. The sort keys say which of several hits is on top: the raycaster's
// priorities, then the canvas sorting order, then the draw order inside the canvas, then distance.
struct RaycastResult {
  Ref<SceneObject> gameObject;
  Ref<BaseRaycaster> module;
  float distance = 0.0f;
  int index = 0;  // order in which the raycaster reported it
  int depth = 0;  // draw order inside the canvas: higher is drawn later, on top
  int sortingLayer = 0;
  int sortingOrder = 0;
  Vector3 worldPosition{0.0f};
  Vector2 screenPosition{0.0f};

  bool IsValid() const { return gameObject.Get() != nullptr; }
};

}  // namespace Engine
