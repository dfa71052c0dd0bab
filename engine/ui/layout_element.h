#pragma once

#include "engine/scene/behaviour.h"
#include "engine/ui/layout_interfaces.h"

namespace Engine {

// Sizes set by hand for an element; -1 leaves a size to the other components. Wins over them by
// its higher priority.
class LayoutElement : public Behaviour, public ILayoutElement, public ILayoutIgnorer {
 public:
  bool ignoreLayout = false;
  float minWidth = -1.0f;
  float minHeight = -1.0f;
  float preferredWidth = -1.0f;
  float preferredHeight = -1.0f;
  float flexibleWidth = -1.0f;
  float flexibleHeight = -1.0f;
  int layoutPriority = 1;

  float MinWidth() const override { return minWidth; }
  float PreferredWidth() const override { return preferredWidth; }
  float FlexibleWidth() const override { return flexibleWidth; }
  float MinHeight() const override { return minHeight; }
  float PreferredHeight() const override { return preferredHeight; }
  float FlexibleHeight() const override { return flexibleHeight; }
  int LayoutPriority() const override { return layoutPriority; }
  bool IgnoreLayout() const override { return ignoreLayout; }
};

}  // namespace Engine
