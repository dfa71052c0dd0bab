#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"

namespace Engine {
class RefRemap;
class SceneObject;
}  // namespace Engine

namespace Game::Trap {
class TrapBase;
struct TrapLoadSetting;
}  // namespace Game::Trap

namespace Game::Level {

// One fight's stretch of a map: its finish line, the road pieces with and without a hole, and the
// trap that waits behind the line, drawn from the chunk's candidates. Each chunk holds its own trap
// instance; one that lets its trap go draws a new one when its map is prepared again.
class MapChunk : public ::Engine::Behaviour {
 public:
  enum class State { FullRoad = 0, RoadWithHole = 1 };

  static constexpr std::string_view kTrapLoadFailedMessage = "Trap load failed: ";
  // The chunks of every map remember this many most recent choices.
  static constexpr std::size_t kLastTrapsCount = 2;

  // Scene data.
  std::vector<std::shared_ptr<Trap::TrapLoadSetting>> traps;
  // The finish marker (the builder sets it: the first child whose lower-case name contains "finish").
  ::Engine::Ref<::Engine::SceneObject> finishLine;
  std::vector<::Engine::Ref<::Engine::SceneObject>> fullRoadObjects;
  std::vector<::Engine::Ref<::Engine::SceneObject>> roadWithHoleObjects;

  ::Engine::Ref<Trap::TrapBase> currentTrap;
  bool isPrepared = false;
  bool prepareTrapAfterLoad = false;

  // The trap names most recently chosen by any chunk, oldest first, in the current run of the game.
  static std::deque<std::string>& lastTraps();

  // Draws the trap (with the shared random generator seeded, then put back) unless prepared or
  // holding one; a chunk without candidates gets no trap (logged once).
  void Prepare(int seed);
  void PrepareTrap();
  void PlayTrap();
  void Restore();
  // A fight already won: unbroken road, the trap let go (drawn again when the fight comes back).
  void HideTrap();
  // A chunk beyond the level's fights: unbroken road, no marker, no trap.
  void ExcludeFromGameplay();
  void Unsettle();
  glm::vec3 FinishLinePosition() const;
  void PrepareGround(State state);

  // The candidate for a drawn index against the recent choices.
  std::size_t ChooseCandidate(std::size_t drawn) const;

 protected:
  // Its map was switched off: the trap is restored, put back and let go.
  void OnDisable() override;
  void RemapReferences(const ::Engine::RefRemap& remap) override;

 private:
  void RememberChoice(const std::string& name);
  void OnTrapLoaded(Trap::TrapBase& trap, unsigned request);
  void ReleaseTrap();

  // Counts trap requests; an answer to an older one is not taken.
  unsigned trapRequest_ = 0;
  bool reportedNoCandidates_ = false;
};

}  // namespace Game::Level
