/*
 * Runs a map's chunks through a level's fights and puts its loose props back afterwards. Awake
 * records the poses and gathers the obstacles that Restore later works from, so it has to run
 * before the first Restore. Prepare then deals traps to the chunks still to be fought, and Restore
 * undoes the physical effects of a fight. The current chunk index comes from the level singleton
 * and counts as 0 while there is no level.
 */
#include "game/duel/map/map_object.h"

#include "engine/physics/rigidbody.h"
#include "engine/scene/ref_remap.h"
#include "engine/scene/scene_object.h"
#include "game/duel/level/duel_level.h"
#include "game/duel/level/level_config.h"
#include "game/duel/map/map_chunk.h"
#include "game/duel/map/obstacle.h"
#include "game/duel/map/obstacle_group.h"
#include "game/duel/opponent/name_generator.h"

namespace Game::Level {

namespace {

int CurrentChunkIndex() {
  auto* level = IDuelLevel::Instance();
  return level != nullptr ? level->CurrentMapChunkIndex() : 0;
}

}  // namespace

void MapObject::Awake() {
  allDynamicObjects_.clear();
  for (auto* body : GameObject().GetComponentsInChildren<::Engine::Rigidbody>(true)) {
    allDynamicObjects_.push_back({body, body->Transform().Position(), body->Transform().Rotation()});
  }
  obstacles_.clear();
  for (auto* obstacle : GameObject().GetComponentsInChildren<Obstacles::Obstacle>(true)) obstacles_.emplace_back(obstacle);
  obstacleGroups_.clear();
  for (auto* group : GameObject().GetComponentsInChildren<Obstacles::ObstacleGroup>(true)) {
    obstacleGroups_.emplace_back(group);
  }
}

// Without an end point in the scene, the map's own position stands in for it.
glm::vec3 MapObject::EndingDistance() const {
  if (auto* point = endDistancePoint.Get()) return point->Position();
  return Transform().Position();
}

MapChunk* MapObject::Chunk(int index) const {
  if (index < 0 || index >= static_cast<int>(chunks.size())) return nullptr;
  return chunks[static_cast<std::size_t>(index)].Get();
}

// The fights already won draw nothing: their chunks show an unbroken road until the level comes
// round again.
void MapObject::Prepare(LevelConfig& level) {
  auto* room = ::Game::Player::NameGenerator::Instance();
  const int roomNumber = room != nullptr ? room->RoomCounter() : 0;
  const int current = CurrentChunkIndex();
  const int fights = static_cast<int>(level.opponents.size());
  for (int i = 0; i < static_cast<int>(chunks.size()); ++i) {
    MapChunk* chunk = Chunk(i);
    if (chunk == nullptr) continue;
    // With five chunks, three fights and current index 1, chunks 3 and 4 leave play, chunks 1 and
    // 2 draw with room number + 1 and + 2, and chunk 0 is left for HidePrevTraps.
    if (i >= fights) {
      chunk->ExcludeFromGameplay();
    } else if (i >= current) {
      chunk->Prepare(roomNumber + i);
    }
  }
  HidePrevTraps();
}

void MapObject::PrepareTrap(int chunkIndex) {
  if (auto* chunk = Chunk(chunkIndex)) chunk->PrepareTrap();
}

void MapObject::PlayTrap(int chunkIndex) {
  if (auto* chunk = Chunk(chunkIndex)) chunk->PlayTrap();
}

void MapObject::Restore() {
  for (auto& chunk : chunks) {
    if (chunk) chunk->Restore();
  }
  for (auto& pose : allDynamicObjects_) {
    auto* body = pose.body.Get();
    if (body == nullptr) continue;
    body->Transform().SetPositionAndRotation(pose.position, pose.rotation);
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
  }
  for (auto& obstacle : obstacles_) {
    auto* body = obstacle ? obstacle->Body() : nullptr;
    if (body == nullptr) continue;
    // Sleeping comes after the loop above has written poses and velocities, since such writes can
    // wake a body again.
    body->Sleep();
    if (obstacle->isKinematicOnStart) body->SetIsKinematic(true);
  }
  for (auto& group : obstacleGroups_) {
    if (group) group->Restore();
  }
  HidePrevTraps();
}

void MapObject::Unsettle() {
  for (auto& chunk : chunks) {
    if (chunk) chunk->Unsettle();
  }
}

void MapObject::HidePrevTraps() {
  // With a current index of 0 the loop has nothing to hide; the second bound covers an index
  // beyond the map's last chunk.
  const int current = CurrentChunkIndex();
  for (int i = 0; i < current && i < static_cast<int>(chunks.size()); ++i) {
    if (auto* chunk = Chunk(i)) chunk->HideTrap();
  }
}

// Covers the gathered references as well as the scene's own, so that after a remap Restore acts on
// the remapped objects.
void MapObject::RemapReferences(const ::Engine::RefRemap& remap) {
  remap(chunks);
  remap(endDistancePoint);
  for (auto& pose : allDynamicObjects_) remap(pose.body);
  remap(obstacles_);
  remap(obstacleGroups_);
}

}  // namespace Game::Level
