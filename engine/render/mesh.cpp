/*
 * Keeps triangle geometry in separate lists and builds boxes, cylinders and planes. Setters
 * replace a whole list and raise the version, and each constructed mesh takes a fresh id, so id
 * and version together tell a backend whether its uploaded copy is current. Indices are checked
 * against the vertices held at that moment, so vertices must go in before triangles. The shape
 * builders fill local lists first and then pass them through those same setters, which also gives
 * the shapes their bounds.
 */
#include "engine/render/mesh.h"

#include <atomic>
#include <cmath>

#include "engine/core/console.h"
#include "engine/math/mathf.h"

namespace Engine {

namespace {
// Ids start at 1 and rise by one per call; the atomic counter keeps them distinct even when meshes
// are built on several threads.
std::uint64_t NextMeshId() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}
constexpr const char* kBadIndex = "Mesh triangles refused: an index names no vertex";
}  // namespace

Mesh::Mesh() : id_(NextMeshId()) {}
Mesh::Mesh(std::string name) : name_(std::move(name)), id_(NextMeshId()) {}

// A copy is new geometry as far as a backend is concerned: it gets its own identity.
Mesh::Mesh(const Mesh& other)
    : name_(other.name_),
      vertices_(other.vertices_),
      normals_(other.normals_),
      uvs_(other.uvs_),
      colors_(other.colors_),
      triangles_(other.triangles_),
      bounds_(other.bounds_),
      id_(NextMeshId()) {}

// The target keeps its own id, unlike a copy-constructed mesh, and raises its own version. Taking
// over the source's version instead could repeat a number already uploaded under this id and hide
// the change.
Mesh& Mesh::operator=(const Mesh& other) {
  if (this != &other) {
    name_ = other.name_;
    vertices_ = other.vertices_;
    normals_ = other.normals_;
    uvs_ = other.uvs_;
    colors_ = other.colors_;
    triangles_ = other.triangles_;
    bounds_ = other.bounds_;
    Touch();
  }
  return *this;
}

void Mesh::SetVertices(std::vector<glm::vec3> vertices) {
  vertices_ = std::move(vertices);
  RecalculateBounds();
  Touch();
}

void Mesh::SetNormals(std::vector<glm::vec3> normals) {
  normals_ = std::move(normals);
  Touch();
}

void Mesh::SetUvs(std::vector<glm::vec2> uvs) {
  uvs_ = std::move(uvs);
  Touch();
}

void Mesh::SetColors(std::vector<Color> colors) {
  colors_ = std::move(colors);
  Touch();
}

// Both checks run before the member is written, so a refused list leaves the old triangles and
// version as they were. With 4 vertices, index 3 passes and index 4 is refused. An empty list
// passes and leaves the mesh without triangles.
bool Mesh::SetTriangles(std::vector<std::uint32_t> triangles) {
  for (auto index : triangles) {
    if (index >= vertices_.size()) {
      Console::Error(std::string(kBadIndex) + " (" + std::to_string(index) + " of " +
                     std::to_string(vertices_.size()) + ") in \"" + name_ + "\"");
      return false;
    }
  }
  if (triangles.size() % 3 != 0) {
    Console::Error("Mesh triangles refused: the index count is not a multiple of 3 in \"" + name_ + "\"");
    return false;
  }
  triangles_ = std::move(triangles);
  Touch();
  return true;
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  uvs_.clear();
  colors_.clear();
  triangles_.clear();
  bounds_ = {};
  Touch();
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  // Starting from a real vertex rather than from zero keeps the origin out of the result: vertices
  // spanning x 2 to 5 give 2 to 5, not 0 to 5.
  glm::vec3 lo = vertices_.front();
  glm::vec3 hi = lo;
  for (const auto& v : vertices_) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
  std::vector<glm::vec3> normals(vertices_.size(), glm::vec3(0.0f));
  for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
    const auto a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
    // Clockwise front faces in a left-handed world give this order of the cross product.
    const glm::vec3 n = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    // The cross product's length is twice the triangle's area, so adding it unnormalised gives
    // larger triangles more weight: a right triangle with legs of 2 adds length 4, one with legs
    // of 1 adds length 1.
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (auto& n : normals) {
    const float length = glm::length(n);
    // A vertex that no triangle uses, or whose sum cancels out, has no direction to normalise; it
    // points up instead of dividing by zero.
    n = length > 1e-12f ? n / length : glm::vec3(0, 1, 0);
  }
  normals_ = std::move(normals);
  Touch();
}

std::shared_ptr<Mesh> Mesh::CreateBox(glm::vec3 size) {
  auto mesh = std::make_shared<Mesh>("Cube");
  const glm::vec3 h = size * 0.5f;
  std::vector<glm::vec3> vertices;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<std::uint32_t> triangles;
  // One quad per face so each face keeps its own normal.
  const glm::vec3 axes[6][3] = {
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
  };
  for (const auto& face : axes) {
    const glm::vec3 n = face[0], u = face[1], v = face[2];
    const auto base = static_cast<std::uint32_t>(vertices.size());
    const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners) {
      // With size (2, 4, 6), h is (1, 2, 3), and corner (-1, -1) of the first face is (1, -1, -1)
      // * h = (1, -2, -3).
      vertices.push_back((n + u * c.x + v * c.y) * h);
      normals.push_back(n);
      uvs.push_back((c + 1.0f) * 0.5f);
    }
    // In each row of axes, u cross v is -n, so this corner order makes the cross product used in
    // RecalculateNormals point along n. A new or edited row must keep that relation or its face
    // turns inside out.
    for (auto i : {0u, 2u, 1u, 0u, 3u, 2u}) triangles.push_back(base + i);
  }
  mesh->SetVertices(std::move(vertices));
  mesh->SetNormals(std::move(normals));
  mesh->SetUvs(std::move(uvs));
  mesh->SetTriangles(std::move(triangles));
  return mesh;
}

std::shared_ptr<Mesh> Mesh::CreateCylinder(int segments, float radius, float height) {
  auto mesh = std::make_shared<Mesh>("Cylinder");
  segments = segments < 3 ? 3 : segments;
  const float half = height * 0.5f;
  std::vector<glm::vec3> vertices;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<std::uint32_t> triangles;
  // Side: a ring of vertex pairs, the seam doubled so the texture wraps once.
  for (int i = 0; i <= segments; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(segments);
    const float angle = t * 2.0f * Mathf::PI;
    const glm::vec3 n(std::sin(angle), 0.0f, std::cos(angle));
    vertices.push_back(n * radius + glm::vec3(0, -half, 0));
    vertices.push_back(n * radius + glm::vec3(0, half, 0));
    normals.push_back(n);
    normals.push_back(n);
    uvs.push_back({t, 0.0f});
    uvs.push_back({t, 1.0f});
  }
  for (int i = 0; i < segments; ++i) {
    // Even vertices are the bottom ring and odd ones the top, so quad i spans b to b + 3. The
    // extra pair at the seam lets the last quad use b + 2 and b + 3 without wrapping.
    const auto b = static_cast<std::uint32_t>(i * 2);
    for (auto k : {0u, 1u, 3u, 0u, 3u, 2u}) triangles.push_back(b + k);
  }
  // Caps: a centre vertex and its own ring each.
  for (int cap = 0; cap < 2; ++cap) {
    const float y = cap == 0 ? -half : half;
    const glm::vec3 n(0.0f, cap == 0 ? -1.0f : 1.0f, 0.0f);
    const auto centre = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back({0, y, 0});
    normals.push_back(n);
    uvs.push_back({0.5f, 0.5f});
    for (int i = 0; i < segments; ++i) {
      const float angle = static_cast<float>(i) / static_cast<float>(segments) * 2.0f * Mathf::PI;
      vertices.push_back({std::sin(angle) * radius, y, std::cos(angle) * radius});
      normals.push_back(n);
      uvs.push_back({0.5f + std::sin(angle) * 0.5f, 0.5f + std::cos(angle) * 0.5f});
    }
    for (int i = 0; i < segments; ++i) {
      const auto a = centre + 1 + static_cast<std::uint32_t>(i);
      // The cap ring has no doubled seam, so the last slice wraps: with 24 segments, i = 23 joins
      // ring vertex 23 to ring vertex 0.
      const auto b = centre + 1 + static_cast<std::uint32_t>((i + 1) % segments);
      if (cap == 0) {
        triangles.insert(triangles.end(), {centre, a, b});
      } else {
        triangles.insert(triangles.end(), {centre, b, a});
      }
    }
  }
  mesh->SetVertices(std::move(vertices));
  mesh->SetNormals(std::move(normals));
  mesh->SetUvs(std::move(uvs));
  mesh->SetTriangles(std::move(triangles));
  return mesh;
}

std::shared_ptr<Mesh> Mesh::CreatePlane(float size, int subdivisions) {
  auto mesh = std::make_shared<Mesh>("Plane");
  subdivisions = subdivisions < 1 ? 1 : subdivisions;
  // Vertices per row, one more than the cells: 10 subdivisions give 11 per row, 121 vertices and
  // 200 triangles.
  const int row = subdivisions + 1;
  std::vector<glm::vec3> vertices;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<std::uint32_t> triangles;
  for (int z = 0; z <= subdivisions; ++z) {
    for (int x = 0; x <= subdivisions; ++x) {
      const glm::vec2 t(static_cast<float>(x) / subdivisions, static_cast<float>(z) / subdivisions);
      vertices.push_back({(t.x - 0.5f) * size, 0.0f, (t.y - 0.5f) * size});
      normals.push_back({0, 1, 0});
      uvs.push_back(t);
    }
  }
  for (int z = 0; z < subdivisions; ++z) {
    for (int x = 0; x < subdivisions; ++x) {
      const auto a = static_cast<std::uint32_t>(z * row + x);
      const auto b = a + 1, c = a + static_cast<std::uint32_t>(row), d = c + 1;
      // For x = 2, z = 1 and a row of 11, a is 13, b 14, c 24 and d 25. Both triangles wind so
      // that their cross product points up, matching the normals set above.
      triangles.insert(triangles.end(), {a, c, d, a, d, b});
    }
  }
  mesh->SetVertices(std::move(vertices));
  mesh->SetNormals(std::move(normals));
  mesh->SetUvs(std::move(uvs));
  mesh->SetTriangles(std::move(triangles));
  return mesh;
}

}  // namespace Engine
