#pragma once

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace Utils::UI {

// A component of the owner's own object, fetched on first use and kept.
//
// A copy starts empty: the copy of a component lives on another object and must find that
// object's component, not keep pointing at the original's.
template <typename T>
class OwnComponent {
 public:
  OwnComponent() = default;
  OwnComponent(const OwnComponent&) {}
  OwnComponent& operator=(const OwnComponent&) {
    ref_.Reset();
    return *this;
  }

  T* Get(const ::Engine::Component& owner) {
    if (T* cached = ref_.Get()) return cached;
    ref_ = owner.GameObject().GetComponent<T>();
    return ref_.Get();
  }

 private:
  ::Engine::Ref<T> ref_;
};

}  // namespace Utils::UI
