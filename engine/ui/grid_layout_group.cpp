/*
 * Arranges children in equal cells of cellSize. The input calculations report the space the grid
 * asks for: columns first, then rows. Placing is split differently: the pass for axis 0 only gives
 * the children their anchors and size, and the pass for axis 1 sets both coordinates, because the
 * column and row counts depend on the final width and height together.
 */
#include "engine/ui/grid_layout_group.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Engine {

namespace {
// Keeps a width that is an exact multiple of the cell pitch from losing a column to round-off.
constexpr float kFitSlack = 0.001f;

int CellsThatFit(float space, float padding, float cell, float spacing) {
  if (cell + spacing <= 0.0f) return INT_MAX;
  // One spacing is added to the space because n cells have only n - 1 gaps. With space 340,
  // padding 20, cell 100 and spacing 10 this is 330 / 110 = 3 columns; at 320 it is 2. At least
  // one cell is reported, even if it sticks out.
  return std::max(1, static_cast<int>(std::floor((space - padding + spacing + kFitSlack) / (cell + spacing))));
}

int CeilDiv(int count, int per) { return per <= 0 ? count : (count + per - 1) / per; }
}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  const int count = static_cast<int>(RectChildren().size());
  int minColumns = 1;
  int preferredColumns = 1;
  if (constraint == Constraint::FixedColumnCount) {
    minColumns = preferredColumns = ConstraintCount();
  } else if (constraint == Constraint::FixedRowCount) {
    minColumns = preferredColumns = CeilDiv(count, ConstraintCount());
  } else {
    // Aims at a roughly square grid: 10 children prefer 4 columns, while the minimum stays at 1.
    preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
  }
  const float horizontal = static_cast<float>(padding.Horizontal());
  SetLayoutInputForAxis(horizontal + (cellSize.x + spacing.x) * minColumns - spacing.x,
                        horizontal + (cellSize.x + spacing.x) * preferredColumns - spacing.x, -1.0f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  const int count = static_cast<int>(RectChildren().size());
  int minRows;
  if (constraint == Constraint::FixedColumnCount) {
    minRows = CeilDiv(count, ConstraintCount());
  } else if (constraint == Constraint::FixedRowCount) {
    minRows = ConstraintCount();
  } else {
    // Reads the current width, so the width must be settled before this runs, or the rows are
    // counted for the old one.
    const int columns = CellsThatFit(Rect().Rect().width, static_cast<float>(padding.Horizontal()), cellSize.x, spacing.x);
    minRows = CeilDiv(count, columns);
  }
  const float space = static_cast<float>(padding.Vertical()) + (cellSize.y + spacing.y) * minRows - spacing.y;
  SetLayoutInputForAxis(space, space, -1.0f, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
  const auto& children = RectChildren();
  if (axis == 0) {
    // Cells are measured from the upper-left corner; the vertical pass places them.
    for (auto* child : children) {
      child->SetAnchorMin(Vector2(0.0f, 1.0f));
      child->SetAnchorMax(Vector2(0.0f, 1.0f));
      child->SetSizeDelta(cellSize);
    }
    return;
  }
  const int count = static_cast<int>(children.size());
  if (count == 0) return;
  const auto size = Rect().Rect().Size();
  int cellsX = 1;
  int cellsY = 1;
  if (constraint == Constraint::FixedColumnCount) {
    cellsX = ConstraintCount();
    if (count > cellsX) cellsY = CeilDiv(count, cellsX);
  } else if (constraint == Constraint::FixedRowCount) {
    cellsY = ConstraintCount();
    if (count > cellsY) cellsX = CeilDiv(count, cellsY);
  } else {
    cellsX = CellsThatFit(size.x, static_cast<float>(padding.Horizontal()), cellSize.x, spacing.x);
    cellsY = CellsThatFit(size.y, static_cast<float>(padding.Vertical()), cellSize.y, spacing.y);
  }
  // The corner's number holds two flags: an odd value mirrors the columns, and 2 or more mirrors
  // the rows.
  const int cornerX = static_cast<int>(startCorner) % 2;
  const int cornerY = static_cast<int>(startCorner) / 2;
  int cellsPerMainAxis;
  int actualX;
  int actualY;
  if (startAxis == Axis::Horizontal) {
    cellsPerMainAxis = cellsX;
    // Counts only cells in use, so that a part-filled grid is aligned by what it shows: 2 children
    // in 4 fixed columns give actualX = 2. The return on zero children keeps this clamp's upper
    // bound at 1 or more.
    actualX = std::clamp(cellsX, 1, count);
    actualY = std::clamp(cellsY, 1, CeilDiv(count, cellsPerMainAxis));
  } else {
    cellsPerMainAxis = cellsY;
    actualY = std::clamp(cellsY, 1, count);
    actualX = std::clamp(cellsX, 1, CeilDiv(count, cellsPerMainAxis));
  }
  const Vector2 required(actualX * cellSize.x + (actualX - 1) * spacing.x, actualY * cellSize.y + (actualY - 1) * spacing.y);
  const Vector2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
  for (int i = 0; i < count; ++i) {
    // With 4 cells on the main axis, child 6 lands at x = 2, y = 1 when rows fill first, and at x
    // = 1, y = 2 when columns do.
    int x = startAxis == Axis::Horizontal ? i % cellsPerMainAxis : i / cellsPerMainAxis;
    int y = startAxis == Axis::Horizontal ? i / cellsPerMainAxis : i % cellsPerMainAxis;
    if (cornerX == 1) x = actualX - 1 - x;
    if (cornerY == 1) y = actualY - 1 - y;
    SetChildAlongAxis(*children[i], 0, start.x + (cellSize.x + spacing.x) * x, cellSize.x);
    SetChildAlongAxis(*children[i], 1, start.y + (cellSize.y + spacing.y) * y, cellSize.y);
  }
}

}  // namespace Engine
