#pragma once

#include <type_traits>

#include "engine/core/checks.h"
#include "engine/core/object.h"

namespace Engine {

// A handle to an engine object that reads as empty once the object is destroyed. Validation is one
// compare of the slot's generation; the pointer is only handed out while that compare holds.
// Dereferencing an empty Ref with -> or * is a programming error: checked builds stop there with
// the Ref's type named, instead of a null dereference somewhere below. Get() is the form that may
// be empty.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : object_(object) {
    if (object != nullptr) handle_ = AsObject(object)->Handle();
  }
  template <typename U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const { return object_ != nullptr && Object::IsAlive(handle_) ? object_ : nullptr; }
  T* operator->() const { return Checked(); }
  T& operator*() const { return *Checked(); }
  explicit operator bool() const { return Get() != nullptr; }

  void Reset() {
    object_ = nullptr;
    handle_ = {};
  }

  // Dynamic cast to another component or object type: empty when the object is not a U.
  template <typename U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(Get()));
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  T* Checked() const {
    T* object = Get();
#if ENGINE_CHECKS
    if (object == nullptr) detail::EmptyRefDereferenced(__PRETTY_FUNCTION__);
#endif
    return object;
  }

  // T may be an interface that is not itself an Object; the concrete object is.
  static const Object* AsObject(T* object) {
    if constexpr (std::is_base_of_v<Object, T>) {
      return object;
    } else {
      return dynamic_cast<const Object*>(object);
    }
  }

  T* object_ = nullptr;
  ObjectHandle handle_;
};

}  // namespace Engine
