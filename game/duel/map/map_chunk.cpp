#include "game/duel/map/map_chunk.h"

#include <algorithm>

#include "engine/core/console.h"
#include "engine/core/random.h"
#include "engine/scene/ref_remap.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/duel/traps/trap_base.h"
#include "game/duel/traps/trap_load_setting.h"
#include "game/duel/traps/traps_loader.h"

namespace Game::Level {

namespace {

// One run of the game is one World.
struct LastTrapsSlot {
  std::deque<std::string> names;
};

void SetActive(const std::vector<::Engine::Ref<::Engine::SceneObject>>& objects, bool active) {
  for (const auto& object : objects) {
    if (object) object->SetActive(active);
  }
}

}  // namespace

std::deque<std::string>& MapChunk::lastTraps() { return ::Engine::World::Current().Extension<LastTrapsSlot>().names; }

void MapChunk::Prepare(int seed) {
  if (isPrepared || currentTrap) return;
  isPrepared = true;
  if (traps.empty()) {
    if (!reportedNoCandidates_) {
      reportedNoCandidates_ = true;
      ::Engine::Console::Error("MapChunk " + GameObject().Name() + " has no trap to draw; the loser is caught by time.",
                               this);
    }
    return;
  }
  std::size_t drawn = 0;
  {
    // Seeded per room and chunk, so a room shows the same traps; everyone else's sequence goes on
    // as if nothing was drawn.
    ::Engine::Random::SeededScope seeded(seed);
    drawn = static_cast<std::size_t>(::Engine::Random::Range(0, static_cast<int>(traps.size())));
  }
  const auto& choice = traps[ChooseCandidate(drawn)];
  const std::string path = choice ? choice->path : std::string();
  RememberChoice(choice ? choice->name : std::string());

  auto* loader = Trap::TrapsLoader::Instance();
  if (loader == nullptr || !choice) {
    ::Engine::Console::Error(std::string(kTrapLoadFailedMessage) + path, this);
    return;
  }
  const unsigned request = ++trapRequest_;
  ::Engine::Ref<MapChunk> self(this);
  ::Engine::Ref<Trap::TrapsLoader> owner(loader);
  loader->Load(
      choice,
      [self, owner, request](Trap::TrapBase& trap) {
        if (self) {
          self->OnTrapLoaded(trap, request);
        } else if (owner) {
          owner->Unload(trap);
        }
      },
      [self, path] { ::Engine::Console::Error(std::string(kTrapLoadFailedMessage) + path, self.Get()); });
}

std::size_t MapChunk::ChooseCandidate(std::size_t drawn) const {
  const std::size_t count = traps.size();
  if (count == 0) return 0;
  const auto& recent = lastTraps();
  auto isRecent = [&](std::size_t i) {
    return traps[i] && std::find(recent.begin(), recent.end(), traps[i]->name) != recent.end();
  };
  std::size_t k = drawn % count;
  if (isRecent(k)) {
    k = (k + 1) % count;
    // A second miss takes the next one without looking again.
    if (isRecent(k)) k = (k + 1) % count;
  }
  return k;
}

void MapChunk::RememberChoice(const std::string& name) {
  auto& recent = lastTraps();
  if (recent.size() >= kLastTrapsCount) recent.pop_front();
  recent.push_back(name);
}

// Only the answer to the chunk's latest request is kept, and only while its map is in play: a trap
// that arrives for a parked map, or after the chunk let its trap go, goes straight back.
void MapChunk::OnTrapLoaded(Trap::TrapBase& trap, unsigned request) {
  if (request != trapRequest_ || !IsActiveAndEnabled() || currentTrap) {
    if (auto* loader = Trap::TrapsLoader::Instance()) loader->Unload(trap);
    return;
  }
  currentTrap = &trap;
  trap.GameObject().SetActive(true);
  PrepareGround(trap.requireTerrainHole ? State::RoadWithHole : State::FullRoad);
  trap.Transform().SetPosition(FinishLinePosition());
  if (prepareTrapAfterLoad) {
    trap.Prepare();
    prepareTrapAfterLoad = false;
  }
}

void MapChunk::PrepareGround(State state) {
  const bool hole = state == State::RoadWithHole;
  SetActive(fullRoadObjects, !hole);
  SetActive(roadWithHoleObjects, hole);
  if (finishLine) finishLine->SetActive(!hole);
}

void MapChunk::PrepareTrap() {
  if (auto* trap = currentTrap.Get()) {
    trap->Prepare();
  } else {
    prepareTrapAfterLoad = true;
  }
}

void MapChunk::PlayTrap() {
  if (auto* trap = currentTrap.Get()) trap->Play();
}

void MapChunk::Restore() {
  if (auto* trap = currentTrap.Get()) trap->Restore();
}

void MapChunk::HideTrap() {
  SetActive(fullRoadObjects, true);
  SetActive(roadWithHoleObjects, false);
  ReleaseTrap();
}

void MapChunk::ExcludeFromGameplay() {
  if (isPrepared) return;
  SetActive(fullRoadObjects, true);
  SetActive(roadWithHoleObjects, false);
  if (finishLine) finishLine->SetActive(false);
}

void MapChunk::Unsettle() {
  if (auto* trap = currentTrap.Get()) trap->GameObject().SetActive(false);
}

glm::vec3 MapChunk::FinishLinePosition() const {
  if (auto* marker = finishLine.Get()) return marker->Transform().Position();
  return Transform().Position();
}

void MapChunk::OnDisable() {
  if (auto* trap = currentTrap.Get()) {
    trap->Restore();
    trap->Transform().SetLocalPosition(glm::vec3(0.0f));
    trap->Transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  }
  ReleaseTrap();
}

// The chunk lets its trap go (the loader unloads a trap no chunk holds) and forgets that it drew
// one, so the next preparation of its map draws again.
void MapChunk::ReleaseTrap() {
  ++trapRequest_;
  isPrepared = false;
  prepareTrapAfterLoad = false;
  auto* trap = currentTrap.Get();
  currentTrap.Reset();
  if (trap == nullptr) return;
  // At shut-down every slot goes with its scene anyway.
  auto* world = ::Engine::World::TryCurrent();
  if (world == nullptr || world->IsShuttingDown()) return;
  if (auto* loader = Trap::TrapsLoader::Instance()) loader->Unload(*trap);
}

void MapChunk::RemapReferences(const ::Engine::RefRemap& remap) {
  remap(finishLine);
  remap(fullRoadObjects);
  remap(roadWithHoleObjects);
  remap(currentTrap);
}

}  // namespace Game::Level
