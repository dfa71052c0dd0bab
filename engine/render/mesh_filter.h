#pragma once

#include <memory>

#include "engine/render/mesh.h"
#include "engine/scene/component.h"

namespace Engine {

// Holds the mesh a MeshRenderer on the same object draws.
class MeshFilter final : public Component {
 public:
  MeshFilter() = default;
  MeshFilter(const MeshFilter& other);

  const std::shared_ptr<Engine::Mesh>& SharedMesh() const { return sharedMesh_; }
  void SetSharedMesh(std::shared_ptr<Engine::Mesh> mesh);
  // This filter's own copy of the shared mesh, made on first call; changing it changes no other
  // filter. Null when there is no mesh.
  const std::shared_ptr<Engine::Mesh>& Mesh();

 private:
  std::shared_ptr<Engine::Mesh> sharedMesh_;
  bool instanced_ = false;
};

}  // namespace Engine
