/*
 * Builds world-space triangles that face the viewer, for particles and for ribbons. Both functions
 * append to the caller's lists and number their indices from the current vertex count, so several
 * batches can share one pair of lists. Billboards take their axes from the view matrix, while a
 * ribbon turns each of its points towards the viewer's position.
 */
#include "engine/render/camera_facing.h"

#include <cmath>

namespace Engine::CameraFacing {

void AppendBillboards(const RenderFrame::Particles& particles, const glm::mat4& view,
                      std::vector<RenderFrame::Vertex>& vertices, std::vector<std::uint32_t>& indices) {
  // The view matrix's rows are the camera's axes in world space.
  const glm::vec3 right(view[0][0], view[1][0], view[2][0]);
  const glm::vec3 up(view[0][1], view[1][1], view[2][1]);
  for (const auto& billboard : particles.billboards) {
    const float half = billboard.size * 0.5f;
    const float angle = glm::radians(billboard.rotation);
    // Turns both axes together: at 90 degrees across becomes up and along becomes minus right, a
    // quarter turn counter-clockwise.
    const glm::vec3 across = (right * std::cos(angle) + up * std::sin(angle)) * half;
    const glm::vec3 along = (up * std::cos(angle) - right * std::sin(angle)) * half;
    const glm::vec3 c = billboard.position;
    const Rect& uv = billboard.uv;
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back({c - across - along, billboard.color, {uv.XMin(), uv.YMin()}});
    vertices.push_back({c - across + along, billboard.color, {uv.XMin(), uv.YMax()}});
    vertices.push_back({c + across + along, billboard.color, {uv.XMax(), uv.YMax()}});
    vertices.push_back({c + across - along, billboard.color, {uv.XMax(), uv.YMin()}});
    indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
  }
}

void AppendRibbon(const RenderFrame::Ribbon& ribbon, glm::vec3 viewPosition, std::vector<RenderFrame::Vertex>& vertices,
                  std::vector<std::uint32_t>& indices) {
  std::vector<glm::vec3> points = ribbon.points;
  std::vector<float> widths = ribbon.widths;
  std::vector<Color> colors = ribbon.colors;
  // Short lists repeat their last entry and long ones are cut: widths 1, 2 over four points become
  // 1, 2, 2, 2.
  widths.resize(points.size(), widths.empty() ? 1.0f : widths.back());
  colors.resize(points.size(), colors.empty() ? Color::White() : colors.back());
  // Closes the loop after the lists are evened out, so the repeated point keeps the first one's
  // width and colour.
  if (ribbon.loop && points.size() > 2) {
    points.push_back(points.front());
    widths.push_back(widths.front());
    colors.push_back(colors.front());
  }
  if (points.size() < 2) return;

  float total = 0.0f;
  for (std::size_t i = 1; i < points.size(); ++i) total += glm::distance(points[i - 1], points[i]);
  const auto base = static_cast<std::uint32_t>(vertices.size());
  glm::vec3 lastSide(1.0f, 0.0f, 0.0f);
  float travelled = 0.0f;
  for (std::size_t i = 0; i < points.size(); ++i) {
    // Inner points use the line between both neighbours, which smooths the bend; end points stand
    // in for their missing neighbour.
    const glm::vec3 previous = points[i == 0 ? 0 : i - 1];
    const glm::vec3 next = points[i + 1 < points.size() ? i + 1 : i];
    if (i > 0) travelled += glm::distance(points[i - 1], points[i]);
    glm::vec3 side = glm::cross(next - previous, viewPosition - points[i]);
    const float length = glm::length(side);
    // Seen end on, or at a repeated point, the strip keeps the width direction it had.
    side = length > 1e-6f ? side / length : lastSide;
    lastSide = side;
    const glm::vec3 offset = side * (widths[i] * 0.5f);
    // Goes by length, not point count: gaps of 1 and 3 give u 0, 0.25 and 1.
    const float u = total > 0.0f ? travelled / total : 0.0f;
    vertices.push_back({points[i] - offset, colors[i], {u, 0.0f}});
    vertices.push_back({points[i] + offset, colors[i], {u, 1.0f}});
  }
  for (std::uint32_t i = 0; i + 1 < points.size(); ++i) {
    const std::uint32_t a = base + i * 2;
    indices.insert(indices.end(), {a, a + 1, a + 3, a + 3, a + 2, a});
  }
}

}  // namespace Engine::CameraFacing
