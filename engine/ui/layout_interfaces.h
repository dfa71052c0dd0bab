#pragma once

namespace Engine {

// What an element tells the layout about its size. Values below 0 mean "no opinion"; among several
// components on one object the one with the highest priority that has an opinion wins.
class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  // Called children first, horizontal before vertical, so a group sees its children's sizes.
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  virtual float MinWidth() const { return -1.0f; }
  virtual float PreferredWidth() const { return -1.0f; }
  virtual float FlexibleWidth() const { return -1.0f; }
  virtual float MinHeight() const { return -1.0f; }
  virtual float PreferredHeight() const { return -1.0f; }
  virtual float FlexibleHeight() const { return -1.0f; }
  virtual int LayoutPriority() const { return 0; }
};

// Sets rectangles: its own (a self controller, such as a size fitter) or its children's (a group).
// Called parents first, horizontal before vertical.
class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
};

class ILayoutSelfController : public ILayoutController {};

// An element that layout groups leave alone.
class ILayoutIgnorer {
 public:
  virtual ~ILayoutIgnorer() = default;
  virtual bool IgnoreLayout() const = 0;
};

}  // namespace Engine
