/*
 * Appends quads and triangles to one shared vertex and index list. Each shape adds its own
 * vertices, so its indices start at the vertex count taken before the insert.
 */
#include "engine/ui/ui_mesh.h"

namespace Engine {

// These corners name no texture, so they sample slot 0.
void UiMesh::AddQuad(const Rect& position, const Rect& uv, Color color) {
  const UiVertex corners[4] = {
      {{position.XMin(), position.YMin(), 0}, color, {uv.XMin(), uv.YMin()}},
      {{position.XMin(), position.YMax(), 0}, color, {uv.XMin(), uv.YMax()}},
      {{position.XMax(), position.YMax(), 0}, color, {uv.XMax(), uv.YMax()}},
      {{position.XMax(), position.YMin(), 0}, color, {uv.XMax(), uv.YMin()}},
  };
  AddQuad(corners);
}

void UiMesh::AddQuad(const UiVertex (&corners)[4]) {
  const auto first = static_cast<std::uint32_t>(vertices.size());
  vertices.insert(vertices.end(), corners, corners + 4);
  // With 4 vertices already present, a quad adds indices 4, 5, 6 and 6, 7, 4, sharing the
  // bottom-left to top-right diagonal.
  indices.insert(indices.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
}

void UiMesh::AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
  const auto first = static_cast<std::uint32_t>(vertices.size());
  vertices.insert(vertices.end(), {a, b, c});
  indices.insert(indices.end(), {first, first + 1, first + 2});
}

}  // namespace Engine
