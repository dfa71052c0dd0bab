#pragma once

#include "engine/scene/behaviour.h"
#include "engine/ui/clipping.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

// Clips the elements below it to its rectangle, for drawing (a scissor rectangle) and for hits.
class RectMask2D : public Behaviour, public IClipper {
 public:
  bool Clips() const override { return IsActiveAndEnabled(); }
  const RectTransform& ClipRectTransform() const override { return EnsureRectTransform(GameObject()); }
};

}  // namespace Engine
