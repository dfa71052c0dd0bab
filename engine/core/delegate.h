#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>

namespace Engine {

namespace detail {
// Itanium member-function pointers are two words; sixteen bytes holds every kind we bind.
inline constexpr std::size_t kMethodBytes = 16;

inline std::uint64_t NextDelegateId() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

// What makes two delegates equal, as a value that can be hashed: lets an event find the entries of
// a handler without comparing it against every other.
struct DelegateKey {
  const void* object = nullptr;
  std::uint64_t functorId = 0;
  std::array<unsigned char, kMethodBytes> method{};
  std::size_t methodSize = 0;
  friend bool operator==(const DelegateKey&, const DelegateKey&) = default;
};

struct DelegateKeyHash {
  std::size_t operator()(const DelegateKey& key) const noexcept {
    std::uint64_t words[2];
    std::memcpy(words, key.method.data(), sizeof(words));
    std::uint64_t h = reinterpret_cast<std::uintptr_t>(key.object) * 0x9e3779b97f4a7c15ull;
    for (std::uint64_t word : {key.functorId, words[0], words[1]}) {
      h ^= word + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    }
    return static_cast<std::size_t>(h ^ (h >> 31));
  }
};
static_assert(kMethodBytes == 2 * sizeof(std::uint64_t), "the key hash reads the method as two words");
}  // namespace detail

template <typename Signature>
class Delegate;

// A callable that can be compared with another, the way event handlers are recognised when they are
// removed or when a scheduled action is replaced. Two delegates are equal when they call the same
// method on the same object, the same free function, or are copies of one wrapped functor (a lambda
// wrapped twice gives two different delegates).
template <typename R, typename... Args>
class Delegate<R(Args...)> {
 public:
  Delegate() = default;

  Delegate(R (*function)(Args...)) : call_(function) {
    if (function != nullptr) SetMethodBytes(function);
  }

  template <typename C, typename M>
    requires std::is_member_function_pointer_v<M>
  Delegate(C* object, M method)
      : call_([object, method](Args... args) -> R { return (object->*method)(std::forward<Args>(args)...); }),
        object_(object) {
    SetMethodBytes(method);
  }

  template <typename F>
    requires(!std::is_same_v<std::decay_t<F>, Delegate> && !std::is_pointer_v<std::decay_t<F>> &&
             std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
  Delegate(F&& functor) : call_(std::forward<F>(functor)), functorId_(detail::NextDelegateId()) {}

  R operator()(Args... args) const { return call_(std::forward<Args>(args)...); }

  explicit operator bool() const { return static_cast<bool>(call_); }

  // The object a bound method is called on, or null for functions and functors.
  const void* Target() const { return object_; }

  // Equal keys for equal delegates (non-empty ones; an empty delegate's key is all zero).
  detail::DelegateKey Key() const { return {object_, functorId_, method_, methodSize_}; }

  friend bool operator==(const Delegate& a, const Delegate& b) {
    if (!a.call_ || !b.call_) return !a.call_ && !b.call_;
    return a.object_ == b.object_ && a.functorId_ == b.functorId_ && a.methodSize_ == b.methodSize_ &&
           std::memcmp(a.method_.data(), b.method_.data(), a.methodSize_) == 0;
  }

 private:
  template <typename P>
  void SetMethodBytes(const P& pointer) {
    static_assert(sizeof(P) <= detail::kMethodBytes, "method pointer too large to compare");
    std::memcpy(method_.data(), &pointer, sizeof(P));
    methodSize_ = sizeof(P);
  }

  std::function<R(Args...)> call_;
  const void* object_ = nullptr;
  std::array<unsigned char, detail::kMethodBytes> method_{};
  std::size_t methodSize_ = 0;
  std::uint64_t functorId_ = 0;
};

// Binds a method to an object: Bind(this, &Car::OnFinished).
template <typename C, typename R, typename... Args>
Delegate<R(Args...)> Bind(C* object, R (C::*method)(Args...)) {
  return Delegate<R(Args...)>(object, method);
}
template <typename C, typename R, typename... Args>
Delegate<R(Args...)> Bind(const C* object, R (C::*method)(Args...) const) {
  return Delegate<R(Args...)>(object, method);
}

using Action = Delegate<void()>;

}  // namespace Engine
