#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"

namespace Engine {

class Toggle;

// Keeps at most one of its toggles on (exactly one unless allowSwitchOff).
class ToggleGroup : public Behaviour {
 public:
  bool allowSwitchOff = false;

  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff(bool notify = true);

 private:
  friend class Toggle;
  void Register(Toggle& toggle);
  void Unregister(Toggle& toggle);
  // Turns the others off when this one went on.
  void NotifyToggleOn(Toggle& toggle, bool notify);
  // Whether the toggle may go off: not when it is the last one on and switching off is not allowed.
  bool AllowsOff(const Toggle& toggle) const;
  // The first registered toggle on when several are (a builder turned two on).
  void EnsureValidState();

  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace Engine
