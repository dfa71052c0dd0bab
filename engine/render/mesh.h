#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/math/color.h"
#include "engine/render/bounds.h"

namespace Engine {

// Triangle geometry: positions, normals and texture coordinates per vertex, three indices per
// triangle. Renderers share meshes through shared_ptr; a backend keys its uploaded copy on Id() and
// re-uploads when Version() moves.
class Mesh {
 public:
  Mesh();
  explicit Mesh(std::string name);
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh& other);

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  const std::vector<glm::vec3>& Vertices() const { return vertices_; }
  const std::vector<glm::vec3>& Normals() const { return normals_; }
  const std::vector<glm::vec2>& Uvs() const { return uvs_; }
  // Per-vertex colours; empty, or one per vertex (a shorter list is drawn as if empty). Materials
  // read them as they choose: the car paint takes its part masks from them.
  const std::vector<Color>& Colors() const { return colors_; }
  const std::vector<std::uint32_t>& Triangles() const { return triangles_; }
  // Setting vertices recomputes the bounds. Indices that name no vertex are refused (error log), as
  // a backend would read past the vertex data.
  void SetVertices(std::vector<glm::vec3> vertices);
  void SetNormals(std::vector<glm::vec3> normals);
  void SetUvs(std::vector<glm::vec2> uvs);
  void SetColors(std::vector<Color> colors);
  bool SetTriangles(std::vector<std::uint32_t> triangles);
  void Clear();

  // Local-space bounds of the vertices.
  const Bounds& GetBounds() const { return bounds_; }
  void RecalculateBounds();
  // Area-weighted vertex normals from the triangles.
  void RecalculateNormals();

  std::size_t VertexCount() const { return vertices_.size(); }
  std::uint64_t Id() const { return id_; }
  std::uint64_t Version() const { return version_; }

  // Built-in shapes centred on the origin: a unit box, a cylinder of height 2 and radius 0.5 along
  // y, and a 10 x 10 plane in x-z facing up.
  static std::shared_ptr<Mesh> CreateBox(glm::vec3 size = glm::vec3(1.0f));
  static std::shared_ptr<Mesh> CreateCylinder(int segments = 24, float radius = 0.5f, float height = 2.0f);
  static std::shared_ptr<Mesh> CreatePlane(float size = 10.0f, int subdivisions = 10);

 private:
  void Touch() { ++version_; }

  std::string name_;
  std::vector<glm::vec3> vertices_;
  std::vector<glm::vec3> normals_;
  std::vector<glm::vec2> uvs_;
  std::vector<Color> colors_;
  std::vector<std::uint32_t> triangles_;
  Bounds bounds_;
  std::uint64_t id_;
  std::uint64_t version_ = 0;
};

}  // namespace Engine
