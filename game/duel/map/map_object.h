#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"

namespace Engine {
class RefRemap;
class Rigidbody;
class Transform;
}  // namespace Engine

namespace Game::Obstacles {
class Obstacle;
class ObstacleGroup;
}  // namespace Game::Obstacles

namespace Game::Level {

class LevelConfig;
class MapChunk;

// The root of a map: its chunks in road order (chunk i belongs to fight i), the end of its bonus
// road, and every loose physics object, obstacle and obstacle group it put back on a restore.
class MapObject : public ::Engine::Behaviour {
 public:
  // Scene data.
  std::vector<::Engine::Ref<MapChunk>> chunks;
  ::Engine::Ref<::Engine::Transform> endDistancePoint;

  // Where the bonus road ends (the match's distance completion).
  glm::vec3 EndingDistance() const;

  // Chunks of the level's fights draw their traps (seed: room number + chunk index); the others
  // are left out of play; then the fights already won hide theirs.
  void Prepare(LevelConfig& level);
  // A negative or too large index does nothing.
  void PrepareTrap(int chunkIndex);
  void PlayTrap(int chunkIndex);
  void Restore();
  // Parks the map: every chunk's trap object is switched off.
  void Unsettle();
  void HidePrevTraps();

 protected:
  // Gathers the physics bodies with their world poses, the obstacles and the obstacle groups.
  void Awake() override;
  void RemapReferences(const ::Engine::RefRemap& remap) override;

 private:
  struct BodyPose {
    ::Engine::Ref<::Engine::Rigidbody> body;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };

  MapChunk* Chunk(int index) const;

  std::vector<BodyPose> allDynamicObjects_;
  std::vector<::Engine::Ref<::Game::Obstacles::Obstacle>> obstacles_;
  std::vector<::Engine::Ref<::Game::Obstacles::ObstacleGroup>> obstacleGroups_;
};

}  // namespace Game::Level
