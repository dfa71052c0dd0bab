/*
 * Swaps the mesh on the object's own MeshFilter for a random variant at Awake, and again on each
 * Randomize call.
 */
#include "game/duel/scenery/mesh_randomizer.h"

#include "engine/core/random.h"
#include "engine/render/mesh_filter.h"

void MeshRandomizer::Awake() {
  meshFilter_ = GetComponent<Engine::MeshFilter>();
  Randomize();
}

// With no variants the holder keeps the mesh it has.
void MeshRandomizer::Randomize() {
  auto* filter = meshFilter_.Get();
  if (filter == nullptr || meshes.empty()) return;
  filter->SetSharedMesh(RandomMesh());
}

std::shared_ptr<Engine::Mesh> MeshRandomizer::RandomMesh() const {
  if (meshes.empty()) return nullptr;
  // The upper bound is exclusive: three meshes give index 0, 1 or 2.
  return meshes[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(meshes.size())))];
}
