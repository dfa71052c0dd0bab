#pragma once

#include "engine/scene/behaviour.h"
#include "engine/ui/layout_interfaces.h"

namespace Engine {

// Sizes its own element to the minimum or preferred size its layout elements report.
class ContentSizeFitter : public Behaviour, public ILayoutSelfController {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };

  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void SetLayoutHorizontal() override { Fit(0); }
  void SetLayoutVertical() override { Fit(1); }

 private:
  void Fit(int axis);
};

}  // namespace Engine
