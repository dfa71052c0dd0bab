#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"

namespace Engine {

struct UiVertex {
  Vector3 position{0.0f};  // in the element's own space (pivot at the origin)
  Color color;
  Vector2 uv{0.0f};
  // Which of the graphic's textures this corner samples (CanvasRendererData::textures); a triangle
  // samples the slot of its first corner.
  std::uint8_t texture = 0;
};

// Triangles a graphic hands to the renderer, in the element's own space.
struct UiMesh {
  std::vector<UiVertex> vertices;
  std::vector<std::uint32_t> indices;

  void Clear() {
    vertices.clear();
    indices.clear();
  }
  // Corners bottom-left, top-left, top-right, bottom-right, as two triangles.
  void AddQuad(const Rect& position, const Rect& uv, Color color);
  void AddQuad(const UiVertex (&corners)[4]);
  void AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c);
};

// What a mesh was made from, as plain bytes: a graphic keeps its mesh while the record it writes
// for the next build equals the one it wrote for the last. Only padding-free values go in (scalars,
// vectors, rectangles, colours, pointers), so equal data always makes equal bytes.
class MeshInputs {
 public:
  template <typename T>
    requires std::is_trivially_copyable_v<T>
  void Add(const T& value) {
    const auto* bytes = reinterpret_cast<const std::byte*>(&value);
    bytes_.insert(bytes_.end(), bytes, bytes + sizeof(T));
  }
  void Clear() { bytes_.clear(); }
  bool operator==(const MeshInputs&) const = default;

 private:
  std::vector<std::byte> bytes_;
};

}  // namespace Engine
