#pragma once

#include <string_view>

#include "engine/core/main_thread.h"

// Checks that cost a compare on hot paths (every Ref dereference, every object made): on in debug
// builds and in sanitizer builds, where the suite runs, off in release builds.
#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__)
#define ENGINE_CHECKS 1
#else
#define ENGINE_CHECKS 0
#endif

namespace Engine::detail {

// Writes one line naming what went wrong to standard error and aborts: a broken engine rule is a
// programming error that must stop the run where it happened, not a null dereference later.
[[noreturn]] void CheckFailed(std::string_view message);

// The dereferenced Ref's type as written in the source, taken from the signature that instantiated
// it: works for types that are only declared where the Ref is used.
[[noreturn]] void EmptyRefDereferenced(std::string_view signature);

[[noreturn]] void OffMainThread(std::string_view what);

}  // namespace Engine::detail

// For engine entry points that touch main-thread state (the object table, the scene, the frame).
#if ENGINE_CHECKS
#define ENGINE_ASSERT_MAIN_THREAD(what) \
  do {                                   \
    if (!::Engine::IsMainThread()) ::Engine::detail::OffMainThread(what); \
  } while (false)
#else
#define ENGINE_ASSERT_MAIN_THREAD(what) \
  do {                                   \
  } while (false)
#endif
