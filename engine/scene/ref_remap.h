#pragma once

#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace Engine {

// During Instantiate: the map from each object and component of the original tree to its copy.
// A copied component calls it on each of its Refs; a Ref into the original tree then names the copy,
// any other Ref is left as it is.
class RefRemap {
 public:
  template <typename T>
  void operator()(Ref<T>& ref) const {
    T* target = ref.Get();
    if (target == nullptr) return;
    const Object* original;
    if constexpr (std::is_base_of_v<Object, T>) {
      original = target;
    } else {
      original = dynamic_cast<const Object*>(target);
    }
    if (Object* copy = Find(original)) ref = Ref<T>(dynamic_cast<T*>(copy));
  }
  template <typename T>
  void operator()(std::vector<Ref<T>>& refs) const {
    for (auto& ref : refs) (*this)(ref);
  }

  // The copy of an original object, or null when it is not part of the copied tree.
  Object* Find(const Object* original) const {
    auto it = copies_.find(original);
    return it == copies_.end() ? nullptr : it->second;
  }
  void Add(const Object& original, Object& copy) { copies_[&original] = &copy; }

 private:
  std::unordered_map<const Object*, Object*> copies_;
};

}  // namespace Engine
