/*
 * Gives traps their shared sound, haptic and event behaviour, which the overrides reach by calling
 * the base method.
 */
#include "game/duel/traps/trap_base.h"

#include "game/foundation/sounds/sounds_controller.h"

namespace Game::Trap {

namespace {

void PlayNamed(const std::string& name) {
  // An empty name means the trap has no such sound, so the controller is not asked.
  if (name.empty()) return;
  if (auto* sounds = SoundsController::Instance()) sounds->Play(name);
}

void StopNamed(const std::string& name) {
  if (name.empty()) return;
  if (auto* sounds = SoundsController::Instance()) sounds->Stop(name);
}

}  // namespace

void TrapBase::Prepare() { PlayNamed(PrepareSound); }

void TrapBase::Play() {
  ::Game::Level::Vibrations::Haptic(HapticTape);
  Played();
  StopNamed(PrepareSound);
  PlayNamed(PlaySound);
}

void TrapBase::Restore() {
  StopNamed(PrepareSound);
  StopNamed(PlaySound);
}

}  // namespace Game::Trap
