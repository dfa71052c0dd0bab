#include "engine/physics/mesh_collider.h"

#include "engine/core/console.h"
#include "engine/physics/bullet_state.h"
#include "engine/render/mesh.h"

namespace Engine {

namespace {
constexpr std::string_view kNoMeshMessage = "MeshCollider: no mesh with vertices; the collider takes no part";
// Bullet puts the margin outside a hull; keep it thin so the hull stays close to the mesh.
constexpr float kHullMargin = 0.01f;
}  // namespace

void MeshCollider::SetSharedMesh(std::shared_ptr<const Mesh> mesh) {
  mesh_ = std::move(mesh);
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(glm::vec3 scale) const {
  if (mesh_ == nullptr || mesh_->Vertices().empty()) {
    Console::Warning(kNoMeshMessage, this);
    return nullptr;
  }
  auto hull = std::make_unique<btConvexHullShape>();
  for (const glm::vec3& vertex : mesh_->Vertices()) hull->addPoint(ToBullet(vertex * scale), false);
  hull->recalcLocalAabb();
  hull->optimizeConvexHull();
  hull->setMargin(kHullMargin);
  return hull;
}

}  // namespace Engine
