#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "engine/scene/component.h"

namespace Engine {

// dynamic_cast<T*>(component), remembered per concrete type. The library's dynamic_cast compares
// type names as strings at every step of its walk through the class graph, and component queries
// run it over every component of an object several times per object per frame (the UI, contacts,
// game code); the answer and the pointer adjustment depend only on the component's concrete type,
// so they are taken once per type and looked up by that type's identity from then on. A type seen
// under two identities (one per shared object) simply has two entries.
template <typename T>
T* ComponentCast(Component* component) {
  if constexpr (std::is_base_of_v<T, Component>) {
    return component;
  } else {
    if (component == nullptr) return nullptr;
    struct Entry {
      const std::type_info* type = nullptr;
      std::ptrdiff_t offset = 0;
      bool match = false;
    };
    constexpr std::size_t kEntries = 64;
    static thread_local std::array<Entry, kEntries> cache{};
    const std::type_info* type = &typeid(*component);
    Entry& entry = cache[(reinterpret_cast<std::uintptr_t>(type) >> 4) % kEntries];
    char* base = reinterpret_cast<char*>(component);
    if (entry.type != type) {
      T* cast = dynamic_cast<T*>(component);
      entry.type = type;
      entry.match = cast != nullptr;
      entry.offset = cast != nullptr ? reinterpret_cast<char*>(const_cast<std::remove_cv_t<T>*>(cast)) - base : 0;
      return cast;
    }
    return entry.match ? reinterpret_cast<T*>(base + entry.offset) : nullptr;
  }
}

template <typename T>
const T* ComponentCast(const Component* component) {
  return ComponentCast<const T>(const_cast<Component*>(component));
}

}  // namespace Engine
