#pragma once

#include <vector>

#include "engine/ui/base_raycaster.h"

namespace Engine {

class Canvas;
class Graphic;

// Finds the graphics of the canvas on its object under a pointer. Graphics of nested canvases that
// have their own raycaster are left to that one.
class GraphicRaycaster : public BaseRaycaster {
 public:
  bool ignoreReversedGraphics = true;

  void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;
  int SortOrderPriority() const override;
  int RenderOrderPriority() const override;
};

}  // namespace Engine
