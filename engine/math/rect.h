#pragma once

#include "engine/math/vector.h"

namespace Engine {

// An axis-aligned rectangle by its minimum corner and size, in whichever 2D space the caller uses
// (screen pixels with y up, or normalised viewport coordinates). A negative size is allowed and
// makes the "minimum" corner the maximum one; Min/Max always give the true extremes.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  static Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
    return {xMin, yMin, xMax - xMin, yMax - yMin};
  }

  float XMin() const { return width < 0 ? x + width : x; }
  float XMax() const { return width < 0 ? x : x + width; }
  float YMin() const { return height < 0 ? y + height : y; }
  float YMax() const { return height < 0 ? y : y + height; }
  Vector2 Position() const { return {x, y}; }
  Vector2 Size() const { return {width, height}; }
  Vector2 Center() const { return {x + width / 2.0f, y + height / 2.0f}; }
  Vector2 Min() const { return {XMin(), YMin()}; }
  Vector2 Max() const { return {XMax(), YMax()}; }

  // Min edges inclusive, max edges exclusive, so tiled rectangles claim each point once.
  bool Contains(Vector2 point) const {
    return point.x >= XMin() && point.x < XMax() && point.y >= YMin() && point.y < YMax();
  }
  // Whether the interiors meet; rectangles that only share an edge do not overlap.
  bool Overlaps(const Rect& other) const {
    return other.XMax() > XMin() && other.XMin() < XMax() && other.YMax() > YMin() && other.YMin() < YMax();
  }
  // The point of the rectangle at normalised coordinates (0..1 on each axis).
  Vector2 NormalizedToPoint(Vector2 normalized) const {
    return {x + width * normalized.x, y + height * normalized.y};
  }

  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace Engine
