#pragma once

namespace Engine {

class RectTransform;

// Runs the layout of a branch: sizes are gathered children first and set parents first, the
// horizontal pass before the vertical one (a height may depend on a width, as wrapped text does).
class LayoutRebuilder {
 public:
  static void ForceRebuildLayoutImmediate(RectTransform& root);
  // The same walk; canvases run it on their whole tree every frame before they are drawn.
  static void RebuildTree(RectTransform& root);
};

}  // namespace Engine
