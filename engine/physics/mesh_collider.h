#pragma once

#include <memory>

#include "engine/physics/collider.h"

namespace Engine {

class Mesh;

// The convex hull of a mesh's vertices (concave meshes are taken as their hull).
class MeshCollider : public Collider {
 public:
  MeshCollider() = default;
  MeshCollider(const MeshCollider& other) = default;

  const std::shared_ptr<const Mesh>& SharedMesh() const { return mesh_; }
  // The hull is taken from the vertices as they are now; set the mesh again after editing it.
  void SetSharedMesh(std::shared_ptr<const Mesh> mesh);

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(glm::vec3 scale) const override;

 private:
  std::shared_ptr<const Mesh> mesh_;
};

}  // namespace Engine
