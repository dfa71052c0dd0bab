#include "game/foundation/utils/interval_component.h"

#include "engine/time/time.h"

namespace Utils {

void IntervalComponent::Update() {
  elapsed_ += Engine::Time::DeltaTime();
  if (elapsed_ < 1.0f) return;
  // The remainder is dropped, as it always was: a long frame gives one call, not several.
  elapsed_ = 0.0f;
  EverySecoundUpdate();
}

}  // namespace Utils
