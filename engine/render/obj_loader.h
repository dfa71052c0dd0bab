#pragma once

#include <memory>
#include <string_view>

#include "engine/render/mesh.h"

namespace Engine {

// Wavefront OBJ text to a mesh: v, vt, vn and f records (polygons fanned into triangles, negative
// indices counted from the end); other records are skipped. OBJ files are right-handed, so x is
// mirrored into this engine's left-handed space and the winding reversed with it.
class ObjLoader {
 public:
  // Null (logged) when the text holds a bad record or an index out of range.
  static std::shared_ptr<Mesh> Parse(std::string_view text, std::string_view name = "obj");
  // The packaged resource by path without extension ("Models/rock" for resources/Models/rock.obj).
  static std::shared_ptr<Mesh> Load(std::string_view resourcePath);
};

}  // namespace Engine
