#pragma once

#include <optional>

#include "engine/scene/behaviour.h"
#include "game/foundation/utils/transform_utils.h"

namespace Utils {

// Remembers a pose of its own transform (local values and parent) to return to later.
class SmartTransform : public Engine::Behaviour {
 public:
  bool RevertOnAwake = false;
  std::optional<TransformUtils::TransformCopy> savedTransform;

  void SaveTransform();
  // Nothing when no pose was saved.
  void Revert();

 protected:
  void Awake() override;
};

}  // namespace Utils
