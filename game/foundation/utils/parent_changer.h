#pragma once

#include <glm/vec3.hpp>

#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/transform.h"

namespace Utils {

// Moves its object under another transform on the first frame, or, with TrackParentPosition, keeps
// it where it is in the hierarchy and makes it follow that transform as if it were its child.
class ParentChanger : public Engine::Behaviour {
 public:
  Engine::Ref<Engine::Transform> OnStartTransformParent;

  bool TrackParentPositionValue() const { return TrackParentPosition; }
  void SetTrackParentPositionValue(bool track) { TrackParentPosition = track; }

  bool TrackParentPosition = false;

 protected:
  void Start() override;
  void Update() override;

 private:
  glm::vec3 localPoint_{0.0f};
  bool tracking_ = false;
};

}  // namespace Utils
