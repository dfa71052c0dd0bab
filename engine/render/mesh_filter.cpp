#include "engine/render/mesh_filter.h"

namespace Engine {

// A clone's own mesh must not be the original's own mesh, or editing one would edit both.
MeshFilter::MeshFilter(const MeshFilter& other) : Component(other), sharedMesh_(other.sharedMesh_), instanced_(other.instanced_) {
  if (instanced_ && sharedMesh_) sharedMesh_ = std::make_shared<Engine::Mesh>(*sharedMesh_);
}

void MeshFilter::SetSharedMesh(std::shared_ptr<Engine::Mesh> mesh) {
  sharedMesh_ = std::move(mesh);
  instanced_ = false;
}

const std::shared_ptr<Engine::Mesh>& MeshFilter::Mesh() {
  if (!instanced_ && sharedMesh_) {
    sharedMesh_ = std::make_shared<Engine::Mesh>(*sharedMesh_);
    instanced_ = true;
  }
  return sharedMesh_;
}

}  // namespace Engine
