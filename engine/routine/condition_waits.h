#pragma once

#include <type_traits>
#include <utility>

#include "engine/routine/routine.h"

namespace Engine {

// A condition a routine may wait on: called for a yes or no, copied and ended trivially.
template <typename Condition>
concept PlainCondition = std::is_trivially_copyable_v<Condition> && std::is_invocable_r_v<bool, Condition&>;

// The way to wait on a condition in a routine: `co_await Until([flag] { return *flag; });`.
//
// g++ 12 destroys a braced temporary or a lambda written inside a co_await operand twice. Written
// in place, `co_await WaitUntil{[...] {...}}` frees its condition twice as soon as the condition
// lives on the heap (an owner captured by value, or captures past the few bytes the condition keeps
// inline), and an owner captured by value is released twice. `Until` builds the wait in an
// ordinary function, whose result the compiler destroys once, and takes only conditions that copy
// and end trivially (pointers, references, numbers), for which a second destruction does nothing.
// Whatever the condition reads is owned by a named local of the routine (the routine's frame
// outlives its waits); a condition capturing an owner by value does not compile.
template <PlainCondition Condition>
WaitUntil Until(Condition condition) {
  return WaitUntil{std::move(condition)};
}

// As `Until`, for as long as the condition holds.
template <PlainCondition Condition>
WaitWhile While(Condition condition) {
  return WaitWhile{std::move(condition)};
}

}  // namespace Engine
