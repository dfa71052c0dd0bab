#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/scene/behaviour.h"
#include "game/foundation/haptics/vibrations.h"

namespace Game::Trap {

// What waits behind a finish line for the loser: armed with Prepare, set off with Play, back to
// armed with Restore. Every firing is announced through Played (the slow motion follows it). A trap
// catches the car with volumes tagged "Trap": the car reports itself trapped when it enters one.
class TrapBase : public ::Engine::Behaviour {
 public:
  static constexpr const char* kTrapTag = "Trap";

  // The road under this trap must be the road with a hole.
  bool requireTerrainHole = false;
  // Played when the trap goes off.
  ::Game::Level::HapticTypes HapticTape = ::Game::Level::HapticTypes::LightImpact;
  std::string PrepareSound;
  std::string PlaySound;

  // Raised by every trap's Play.
  static inline ::Engine::Event<> Played;

  // Plays PrepareSound.
  virtual void Prepare();
  // The haptic, Played, PrepareSound stopped, PlaySound.
  virtual void Play();
  // Both sounds stopped.
  virtual void Restore();

 protected:
  TrapBase() = default;
  TrapBase(const TrapBase& other) = default;
};

}  // namespace Game::Trap
