#pragma once

#include "engine/ui/layout_group.h"

namespace Engine {

// Children in cells of one size, filled row by row (or column by column) from a corner.
class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Vector2 cellSize{100.0f, 100.0f};
  Vector2 spacing{0.0f, 0.0f};
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
  void SetLayoutVertical() override { SetCellsAlongAxis(1); }

 private:
  void SetCellsAlongAxis(int axis);
  int ConstraintCount() const { return constraintCount < 1 ? 1 : constraintCount; }
};

}  // namespace Engine
