#pragma once

#include <cstdint>

#include "engine/core/event.h"

namespace Velmora {

// A nesting counter: locked while any Raise is not yet matched by a Release.
class Semaphore {
 public:
  static constexpr const char* kReleaseAtZero = "Semaphore exception: Value is 0 when trying to release";

  std::int32_t Value() const { return value_; }
  bool IsUnlocked() const { return value_ == 0; }
  bool IsLocked() const { return value_ != 0; }

  void Raise();
  // At zero this is a programming error (Exceptions::Throw) and nothing changes.
  void Release();

  ::Engine::Event<> Locked;
  ::Engine::Event<> Unlocked;

 private:
  std::int32_t value_ = 0;
};

}  // namespace Velmora
