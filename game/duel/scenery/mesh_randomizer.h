#pragma once

#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"

namespace Engine {
class Mesh;
class MeshFilter;
}  // namespace Engine

// Gives its mesh holder one of several meshes at random.
class MeshRandomizer : public Engine::Behaviour {
 public:
  std::vector<std::shared_ptr<Engine::Mesh>> meshes;

  void Randomize();
  // One of the meshes, uniformly; null when there are none.
  std::shared_ptr<Engine::Mesh> RandomMesh() const;

 protected:
  void Awake() override;

 private:
  Engine::Ref<Engine::MeshFilter> meshFilter_;
};
