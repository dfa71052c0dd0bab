/*
 * Builds the mark pool once the singleton base is set up; a restore skips a pool not yet built.
 */
#include "game/duel/car/skid_marks_pool.h"

namespace Game::Car {

void SkidMarksPool::OnCreated() {
  SceneSingleton::OnCreated();
  pool.Init(Transform());
}

void SkidMarksPool::Restore() {
  if (pool.IsInited()) pool.Clear();
}

}  // namespace Game::Car
