#pragma once

namespace Utils {

// One process-wide instance of T, made by its default constructor when first asked for. The
// function-local static makes the first use thread-safe and the order of creation the order of use.
template <typename T>
class Singleton {
 public:
  static T& Instance() {
    static T instance;
    return instance;
  }

 protected:
  Singleton() = default;
};

}  // namespace Utils
