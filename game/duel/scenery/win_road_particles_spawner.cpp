/*
 * Places the win triggers on the road beyond a level's last opponent. Awake gathers them from the
 * container once, and ConfigChanged lays them out for the current level and again at each change.
 * Each trigger gets its spot in the container first and is then dropped by raycast.
 */
#include "game/duel/scenery/win_road_particles_spawner.h"

#include "engine/physics/physics.h"
#include "engine/scene/scene_object.h"
#include "game/duel/level/duel_level.h"
#include "game/duel/level/level_config.h"
#include "game/duel/map/maps_loader.h"
#include "game/duel/scenery/win_road_particles.h"

void WinRoadParticlesSpawner::Awake() {
  particles_.clear();
  if (auto* container = winParticlesContainer.Get()) {
    for (auto* trigger : container->GameObject().GetComponentsInChildren<WinRoadParticles>(true)) {
      particles_.emplace_back(trigger);
    }
  }
  auto* level = Game::Level::IDuelLevel::Instance();
  if (level != nullptr) {
    Engine::Ref<WinRoadParticlesSpawner> self(this);
    configChanged_ = level->ConfigChangedEvent().Connect([self](Game::Level::LevelConfig& config) {
      if (self) self->ConfigChanged(&config);
    });
  }
  // The event reports later changes, so the level already loaded is laid out here; with no level
  // the container is hidden.
  ConfigChanged(level != nullptr ? level->CurrentConfig() : nullptr);
}

void WinRoadParticlesSpawner::ConfigChanged(Game::Level::LevelConfig* config) {
  auto* container = winParticlesContainer.Get();
  if (container == nullptr) return;
  if (config == nullptr) {
    container->GameObject().SetActive(false);
    return;
  }
  auto* maps = Game::Level::MapsLoader::Instance();
  // Leaves the container as it was when the map or the opponents are not there to give a finish
  // position.
  if (maps == nullptr || maps->GetMap(*config) == nullptr || config->opponents.empty()) return;
  container->GameObject().SetActive(true);
  // The container moves first, because the triggers' local spots are measured from it.
  container->SetPosition(config->GetFinishPositionForOpponent(config->opponents.back()));
  for (std::size_t i = 0; i < particles_.size(); ++i) {
    auto* trigger = particles_[i].Get();
    if (trigger == nullptr) continue;
    auto& transform = trigger->Transform();
    transform.SetLocalPosition(startPos + static_cast<float>(i) * gap);
    // Starting 20 above the spot with a length of 300, the ray reaches 280 below it.
    const glm::vec3 origin = transform.Position() + glm::vec3(0.0f, kRayLift, 0.0f);
    const glm::vec3 down{0.0f, -1.0f, 0.0f};
    auto hit = Engine::Physics::Raycast(origin, down, kRayLength, static_cast<std::uint32_t>(GroundLayer), false);
    // With no ground hit, a surface on another layer will do; if that misses too, the trigger
    // keeps its undropped spot.
    if (!hit) hit = Engine::Physics::Raycast(origin, down, kRayLength, Engine::Physics::kAllLayers, false);
    if (hit) transform.SetPosition(hit->point);
  }
}
