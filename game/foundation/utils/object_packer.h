#pragma once

#include "engine/scene/behaviour.h"

namespace Utils {

// Wraps each direct child in a node of its own ("Packed_" + name) that takes over the child's pose,
// so the child can be moved or rotated inside it without losing where it was placed.
class ObjectPacker : public Engine::Behaviour {
 public:
  static constexpr const char* kPackedPrefix = "Packed_";

  void Pack();
};

}  // namespace Utils
