/*
 * Moves one train between marker transforms with a single tween, move_, which Prepare and Play
 * each kill before replacing so that two moves do not fight over the position.
 */
#include "game/duel/traps/train_trap.h"

#include "engine/scene/ref_remap.h"
#include "engine/scene/transform.h"

namespace Game::Trap {

TrainTrap::TrainTrap() { HapticTape = ::Game::Level::HapticTypes::LightImpact; }

// The train rolls up to wait beside the road while the fight is on.
void TrainTrap::Prepare() {
  auto* engine = train.Get();
  // With a marker or the train unset the move is skipped, but the base sound still plays.
  if (engine != nullptr && startPos && arrivePos) {
    move_.Kill();
    engine->SetLocalPosition(startPos->LocalPosition());
    move_ = ::Engine::Tween::MoveLocal(*engine, arrivePos->LocalPosition(), trainArriveDuration)
                .SetEase(::Engine::Ease::OutCubic);
  }
  TrapBase::Prepare();
}

void TrainTrap::Play() {
  auto* engine = train.Get();
  if (engine != nullptr && runPos) {
    move_.Kill();
    move_ = ::Engine::Tween::MoveLocal(*engine, runPos->LocalPosition(), trainRunDuration);
  }
  TrapBase::Play();
}

// The train is not moved here; the next Prepare puts it back at startPos.
void TrainTrap::Restore() { TrapBase::Restore(); }

void TrainTrap::RemapReferences(const ::Engine::RefRemap& remap) {
  remap(train);
  remap(startPos);
  remap(arrivePos);
  remap(runPos);
}

}  // namespace Game::Trap
