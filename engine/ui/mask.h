#pragma once

#include "engine/scene/behaviour.h"
#include "engine/ui/clipping.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

// Clips the elements below it to the graphic on its object. The renderer draws that graphic into the
// stencil; hits are clipped to its rectangle. Without a graphic it does not clip.
class Mask : public Behaviour, public IClipper {
 public:
  bool showMaskGraphic = true;

  bool MaskEnabled() const;
  bool Clips() const override { return MaskEnabled(); }
  const RectTransform& ClipRectTransform() const override { return EnsureRectTransform(GameObject()); }
};

}  // namespace Engine
