/*
 * Builds the mesh of a sprite image as a plain quad, a nine-part frame, repeated tiles or a
 * partial fill. OnPopulateMesh picks the builder by type, and DescribeMesh records the inputs
 * those builders read, so the two must change together. PixelsPerUnit turns sprite pixels into
 * canvas units for the borders, tiles and preferred sizes. Simple and filled images draw into
 * DrawingRect, which can keep the sprite's proportions, while sliced and tiled ones use the full
 * rectangle. Tiling takes its frame from the sliced builder.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

namespace {
// Carries a point over by its relative position: 35 in 10..110 is a quarter of the way, which in
// 0.5..1 is 0.625. The lower bound on the size avoids dividing by zero for an empty rectangle.
Vector2 MapPoint(const Rect& from, const Rect& to, Vector2 point) {
  const Vector2 t = (point - from.Position()) / glm::max(from.Size(), Vector2(1e-12f));
  return to.Position() + to.Size() * t;
}

UiVertex VertexAt(const Rect& rect, const Rect& uv, Vector2 point, Color color) {
  return {{point, 0.0f}, color, MapPoint(rect, uv, point)};
}

// Where the ray from the centre at this angle leaves the rectangle (the centre lies inside or on it).
Vector2 BoundaryPoint(const Rect& rect, Vector2 center, float angle) {
  const Vector2 direction(std::cos(angle), std::sin(angle));
  float best = 1e30f;
  auto consider = [&](float distance) {
    if (distance >= 0.0f && distance < best) best = distance;
  };
  // Only the edges the ray heads for are tried, and the nearest wins. From the centre of a 100 by
  // 50 rectangle at 45 degrees, the top is about 35.4 away and the right side 70.7, so the ray
  // leaves through the top. The threshold skips edges the ray runs almost parallel to.
  if (direction.x > 1e-6f) consider((rect.XMax() - center.x) / direction.x);
  if (direction.x < -1e-6f) consider((rect.XMin() - center.x) / direction.x);
  if (direction.y > 1e-6f) consider((rect.YMax() - center.y) / direction.y);
  if (direction.y < -1e-6f) consider((rect.YMin() - center.y) / direction.y);
  // No edge was accepted, which round-off can cause when the centre lies on an edge; the centre
  // itself is returned.
  if (best > 1e29f) best = 0.0f;
  return center + direction * best;
}
}  // namespace

float Image::PixelsPerUnit() const {
  float reference = 100.0f;
  if (auto* canvas = GetCanvas()) reference = canvas->referencePixelsPerUnit;
  const float spritePixels = sprite ? sprite->pixelsPerUnit : 100.0f;
  // Sprite pixels per canvas unit: a density of 200 over a reference of 100 gives 2, so 64 pixels
  // cover 32 units. Callers divide by this, hence the lower bound on the multiplier.
  return spritePixels / reference * std::max(pixelsPerUnitMultiplier, 1e-3f);
}

void Image::SetNativeSize() {
  if (!sprite) return;
  auto& rect = GetRectTransform();
  // Both anchors are brought to one point first, so that the size delta alone gives the size.
  rect.SetAnchorMax(rect.AnchorMin());
  rect.SetSizeDelta(sprite->rect.Size() / PixelsPerUnit());
}

bool Image::DescribeMesh(MeshInputs& inputs) const {
  DescribeRectAndColor(inputs);
  inputs.Add(GetRectTransform().Pivot());
  // The pointer alone would miss a sprite edited in place, so its rectangle, texture coordinates
  // and border are recorded too. The pivot above matters because DrawingRect shrinks around it.
  inputs.Add(sprite.get());
  if (sprite) {
    inputs.Add(sprite->rect);
    inputs.Add(sprite->UvRect());
    inputs.Add(sprite->border);
  }
  inputs.Add(type);
  inputs.Add(preserveAspect);
  inputs.Add(fillCenter);
  inputs.Add(fillMethod);
  inputs.Add(fillOrigin);
  inputs.Add(fillAmount);
  inputs.Add(fillClockwise);
  // The canvas's reference, the sprite's own density and the multiplier, in one figure.
  inputs.Add(PixelsPerUnit());
  return true;
}

std::shared_ptr<const TextureImage> Image::MainTexture() const { return sprite ? sprite->texture : nullptr; }

float Image::PreferredWidth() const {
  if (!sprite) return 0.0f;
  // Only the borders are asked for, since the middle can stretch or repeat to any size. Borders of
  // 12 and 12 pixels at 2 pixels per unit prefer 12 units.
  if (type == Type::Sliced || type == Type::Tiled) return (sprite->border.x + sprite->border.z) / PixelsPerUnit();
  return sprite->rect.width / PixelsPerUnit();
}

float Image::PreferredHeight() const {
  if (!sprite) return 0.0f;
  if (type == Type::Sliced || type == Type::Tiled) return (sprite->border.y + sprite->border.w) / PixelsPerUnit();
  return sprite->rect.height / PixelsPerUnit();
}

Rect Image::DrawingRect() const {
  Rect r = GetRectTransform().Rect();
  if (!preserveAspect || !sprite || sprite->rect.height <= 0 || r.height == 0) return r;
  const float spriteRatio = sprite->rect.width / sprite->rect.height;
  const float rectRatio = r.width / r.height;
  const Vector2 pivot = GetRectTransform().Pivot();
  // Shrink the longer side and keep the pivot where it was.
  if (spriteRatio > rectRatio) {
    // A 200 by 100 sprite in a 100 by 100 rectangle gets height 50. With pivot 0.5 the bottom
    // moves up by 25; pivot 0 would leave the bottom edge in place.
    const float height = r.width / spriteRatio;
    r.y += (r.height - height) * pivot.y;
    r.height = height;
  } else {
    const float width = r.height * spriteRatio;
    r.x += (r.width - width) * pivot.x;
    r.width = width;
  }
  return r;
}

void Image::OnPopulateMesh(UiMesh& mesh) const {
  switch (type) {
    case Type::Sliced:
      // Without a border there is nothing to slice, and the simple path then also applies
      // preserveAspect.
      if (sprite && sprite->HasBorder()) return PopulateSliced(mesh);
      return PopulateSimple(mesh);
    case Type::Tiled:
      if (sprite) return PopulateTiled(mesh);
      return PopulateSimple(mesh);
    case Type::Filled:
      return PopulateFilled(mesh);
    case Type::Simple:
      return PopulateSimple(mesh);
  }
}

void Image::PopulateSimple(UiMesh& mesh) const {
  mesh.AddQuad(DrawingRect(), sprite ? sprite->UvRect() : Rect{0, 0, 1, 1}, color);
}

void Image::PopulateSliced(UiMesh& mesh) const {
  const Rect r = GetRectTransform().Rect();
  const Rect uv = sprite->UvRect();
  const float ppu = PixelsPerUnit();
  Vector4 border = sprite->border / ppu;
  // Borders wider than the rectangle are scaled down together so the corners meet instead of
  // overlapping.
  for (int axis = 0; axis < 2; ++axis) {
    // The border holds the low sides in x and y and the high sides in z and w, so axis + 2 is the
    // opposite side. Borders of 30 and 30 in a width of 40 are scaled by 2/3 to 20 each.
    const float combined = border[axis] + border[axis + 2];
    const float size = std::abs(r.Size()[axis]);
    if (combined > size && combined > 0.0f) {
      border[axis] *= size / combined;
      border[axis + 2] *= size / combined;
    }
  }
  const float xs[4] = {r.XMin(), r.XMin() + border.x, r.XMax() - border.z, r.XMax()};
  const float ys[4] = {r.YMin(), r.YMin() + border.y, r.YMax() - border.w, r.YMax()};
  // Texture coordinates come from the sprite's unscaled border in pixels. A corner that was scaled
  // down above therefore still shows its whole artwork, only smaller.
  const Vector2 uvScale = uv.Size() / glm::max(sprite->rect.Size(), Vector2(1e-12f));
  const float us[4] = {uv.XMin(), uv.XMin() + sprite->border.x * uvScale.x, uv.XMax() - sprite->border.z * uvScale.x, uv.XMax()};
  const float vs[4] = {uv.YMin(), uv.YMin() + sprite->border.y * uvScale.y, uv.YMax() - sprite->border.w * uvScale.y, uv.YMax()};
  for (int x = 0; x < 3; ++x) {
    for (int y = 0; y < 3; ++y) {
      if (!fillCenter && x == 1 && y == 1) continue;
      // A side without a border, or corners that meet, leave strips with no area, and these add no
      // quad.
      if (xs[x + 1] - xs[x] <= 0.0f || ys[y + 1] - ys[y] <= 0.0f) continue;
      mesh.AddQuad(Rect::MinMaxRect(xs[x], ys[y], xs[x + 1], ys[y + 1]), Rect::MinMaxRect(us[x], vs[y], us[x + 1], vs[y + 1]), color);
    }
  }
}

void Image::PopulateTiled(UiMesh& mesh) const {
  const Rect r = GetRectTransform().Rect();
  const Rect uv = sprite->UvRect();
  const float ppu = PixelsPerUnit();
  const Vector4 border = sprite->border / ppu;
  // The frame is drawn as a sliced image would draw it; the middle is repeated at the sprite's size.
  const Rect inner = Rect::MinMaxRect(r.XMin() + border.x, r.YMin() + border.y, r.XMax() - border.z, r.YMax() - border.w);
  const Vector2 uvScale = uv.Size() / glm::max(sprite->rect.Size(), Vector2(1e-12f));
  const Rect innerUv = Rect::MinMaxRect(uv.XMin() + sprite->border.x * uvScale.x, uv.YMin() + sprite->border.y * uvScale.y,
                                        uv.XMax() - sprite->border.z * uvScale.x, uv.YMax() - sprite->border.w * uvScale.y);
  const Vector2 tile((sprite->rect.width - sprite->border.x - sprite->border.z) / ppu,
                     (sprite->rect.height - sprite->border.y - sprite->border.w) / ppu);
  if (sprite->HasBorder()) {
    UiMesh frame;
    PopulateSliced(frame);
    // The sliced mesh's middle quad is the fifth (x = 1, y = 1): everything but it is the frame.
    for (std::size_t quad = 0; quad * 4 < frame.vertices.size(); ++quad) {
      const auto& low = frame.vertices[quad * 4].position;
      const auto& high = frame.vertices[quad * 4 + 2].position;
      // The middle is recognised by its corners because its index varies: without a left border
      // the first column is missing and the middle comes earlier. This relies on vertices 0 and 2
      // of a quad being its low and high corners.
      const bool middle = std::abs(low.x - inner.XMin()) < 1e-4f && std::abs(low.y - inner.YMin()) < 1e-4f &&
                          std::abs(high.x - inner.XMax()) < 1e-4f && std::abs(high.y - inner.YMax()) < 1e-4f;
      if (middle) continue;
      const UiVertex corners[4] = {frame.vertices[quad * 4], frame.vertices[quad * 4 + 1], frame.vertices[quad * 4 + 2],
                                   frame.vertices[quad * 4 + 3]};
      mesh.AddQuad(corners);
    }
    if (!fillCenter) return;
  }
  if (inner.width <= 0.0f || inner.height <= 0.0f) return;
  // A sprite far smaller than its rectangle would make a mesh of millions of quads: stretch it.
  constexpr float kMaxTiles = 10000.0f;
  // The size tests come first so that the division never sees a zero tile. An inner area of 1000
  // by 1000 with tiles of 5 by 5 would need 40000 quads and is stretched instead.
  if (tile.x <= 1e-4f || tile.y <= 1e-4f || (inner.width / tile.x) * (inner.height / tile.y) > kMaxTiles) {
    mesh.AddQuad(inner, innerUv, color);
    return;
  }
  // The small margin keeps round-off from adding a sliver after the last full tile. A width of 250
  // with tiles of 100 gives 100, 100 and 50, the last showing the left half of the tile.
  for (float y = inner.YMin(); y < inner.YMax() - 1e-4f; y += tile.y) {
    const float y1 = std::min(y + tile.y, inner.YMax());
    for (float x = inner.XMin(); x < inner.XMax() - 1e-4f; x += tile.x) {
      const float x1 = std::min(x + tile.x, inner.XMax());
      // A tile cut by the rectangle's edge shows the same part of the sprite, not a squeezed one.
      const Rect part = Rect::MinMaxRect(innerUv.XMin(), innerUv.YMin(), innerUv.XMin() + innerUv.width * (x1 - x) / tile.x,
                                         innerUv.YMin() + innerUv.height * (y1 - y) / tile.y);
      mesh.AddQuad(Rect::MinMaxRect(x, y, x1, y1), part, color);
    }
  }
}

void Image::PopulateFilled(UiMesh& mesh) const {
  const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
  if (amount <= 0.0f) return;
  const Rect r = DrawingRect();
  const Rect uv = sprite ? sprite->UvRect() : Rect{0, 0, 1, 1};

  if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
    Rect part = r;
    const bool horizontal = fillMethod == FillMethod::Horizontal;
    const bool fromEnd = fillOrigin == 1;
    if (horizontal) {
      part.width = r.width * amount;
      if (fromEnd) part.x = r.XMax() - part.width;
    } else {
      part.height = r.height * amount;
      if (fromEnd) part.y = r.YMax() - part.height;
    }
    // Texture coordinates are mapped from the full rectangle, so a partial fill uncovers the
    // sprite instead of squeezing it.
    const Vector2 low = MapPoint(r, uv, part.Min());
    const Vector2 high = MapPoint(r, uv, part.Max());
    mesh.AddQuad(part, Rect::MinMaxRect(low.x, low.y, high.x, high.y), color);
    return;
  }

  // Radial fills: a fan from the origin point sweeping `sweep` radians, clockwise when asked.
  constexpr float kPi = std::numbers::pi_v<float>;
  Vector2 center = r.Center();
  float start = 0.0f;
  float sweep = 2.0f * kPi;
  const float directionSign = fillClockwise ? -1.0f : 1.0f;
  if (fillMethod == FillMethod::Radial90) {
    // Corners are numbered from the lower left by way of the upper left, and edgeAngles below uses
    // the same order. A clockwise sweep starts at the far edge: from the lower left, half filled,
    // it runs from 90 down to 45 degrees.
    const Vector2 corners[4] = {r.Min(), {r.XMin(), r.YMax()}, r.Max(), {r.XMax(), r.YMin()}};
    const int corner = std::clamp(fillOrigin, 0, 3);
    center = corners[corner];
    // The sweep runs between the two edges that meet at the corner.
    const float edgeAngles[4] = {0.0f, -0.5f * kPi, -kPi, 0.5f * kPi};
    const float first = edgeAngles[corner];
    start = fillClockwise ? first + 0.5f * kPi : first;
    sweep = 0.5f * kPi;
  } else {
    const int edge = std::clamp(fillOrigin, 0, 3);
    const float outward[4] = {-0.5f * kPi, kPi, 0.5f * kPi, 0.0f};  // bottom, left, top, right
    if (fillMethod == FillMethod::Radial180) {
      const Vector2 mids[4] = {{r.Center().x, r.YMin()}, {r.XMin(), r.Center().y}, {r.Center().x, r.YMax()}, {r.XMax(), r.Center().y}};
      center = mids[edge];
      // Start along the edge, a quarter turn from the inward direction.
      const float inward = outward[edge] + kPi;
      // Both directions cover the same half turn from opposite ends: at the bottom edge,
      // counter-clockwise runs from 0 to 180 degrees and clockwise from 180 to 0.
      start = inward - directionSign * 0.5f * kPi;
      sweep = kPi;
    } else {
      // A full-circle fill keeps the rectangle's centre and starts towards the middle of the
      // chosen edge.
      start = outward[edge];
    }
  }
  const float end = start + directionSign * sweep * amount;

  std::vector<float> angles{start};
  // Corners inside the sweep become fan points, so the fill follows the rectangle's edges.
  for (Vector2 corner : {r.Min(), Vector2(r.XMin(), r.YMax()), r.Max(), Vector2(r.XMax(), r.YMin())}) {
    const Vector2 offset = corner - center;
    // In a quarter fill one corner is the centre itself and has no angle.
    if (glm::dot(offset, offset) < 1e-12f) continue;
    const float angle = std::atan2(offset.y, offset.x);
    // atan2 gives angles within half a turn of zero, while a sweep can lie beyond that: a half
    // fill from the left edge, counter-clockwise, runs from 270 to 450 degrees. Whole turns are
    // added to find the corner there. The margins leave out corners at either end, which would
    // only add empty triangles.
    for (int turn = -2; turn <= 2; ++turn) {
      const float a = angle + static_cast<float>(turn) * 2.0f * kPi;
      const float along = (a - start) * directionSign;
      if (along > 1e-5f && along < sweep * amount - 1e-5f) angles.push_back(a);
    }
  }
  // Sorting by distance along the sweep serves both directions. The start is left out of the sort
  // and the end is added afterwards, so they stay first and last.
  std::sort(angles.begin() + 1, angles.end(), [&](float a, float b) { return (a - start) * directionSign < (b - start) * directionSign; });
  angles.push_back(end);

  const UiVertex hub = VertexAt(r, uv, center, color);
  // Neighbouring angles make one triangle with the hub. A full circle on a square has the start,
  // four corners and the end, which gives five triangles.
  for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
    const UiVertex a = VertexAt(r, uv, BoundaryPoint(r, center, angles[i]), color);
    const UiVertex b = VertexAt(r, uv, BoundaryPoint(r, center, angles[i + 1]), color);
    mesh.AddTriangle(hub, a, b);
  }
}

}  // namespace Engine
