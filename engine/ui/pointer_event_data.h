#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/raycast_result.h"

namespace Engine {

enum class InputButton { Left = 0, Right = 1, Middle = 2 };

// The state of one pointer (the mouse, or one finger) as the input module tracks it between frames,
// handed to every pointer handler.
class PointerEventData {
 public:
  static constexpr int kMousePointerId = -1;

  int pointerId = kMousePointerId;
  InputButton button = InputButton::Left;
  Vector2 position{0.0f};
  Vector2 delta{0.0f};
  Vector2 pressPosition{0.0f};
  Vector2 scrollDelta{0.0f};
  double clickTime = 0.0;
  int clickCount = 0;
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;

  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  Ref<SceneObject> pointerEnter;
  Ref<SceneObject> pointerPress;
  Ref<SceneObject> rawPointerPress;
  Ref<SceneObject> pointerDrag;
  std::vector<Ref<SceneObject>> hovered;

  bool IsPointerMoving() const { return delta.x != 0.0f || delta.y != 0.0f; }
  // A handler that uses the event keeps handlers further up the hierarchy from seeing it where the
  // module asks for that.
  void Use() { used_ = true; }
  bool Used() const { return used_; }
  void Reset() { used_ = false; }

 private:
  bool used_ = false;
};

}  // namespace Engine
