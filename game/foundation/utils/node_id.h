#pragma once

#include <string>

#include "engine/scene/behaviour.h"

namespace Utils {

// A stable text identifier for a scene node; an empty one is filled with a new random UUID when
// the node is created.
class NodeId : public Engine::Behaviour {
 public:
  std::string Id;

  // The 36-character hyphenated form of a version-4 UUID.
  static std::string NewGuid();

 protected:
  void Awake() override;
};

}  // namespace Utils
