#pragma once

#include <exception>
#include <memory>
#include <string>

#include "engine/core/event.h"

namespace Velmora {

class PropertyTree;

// The policy for programming errors: raised to the caller while "diagnostics/throwExceptions" is
// true, otherwise announced and logged so a shipped build keeps running. Until start-up hands the
// "diagnostics" tree over, errors are only logged.
class Exceptions {
 public:
  static constexpr const char* kThrowExceptionsKey = "throwExceptions";
  static constexpr const char* kNotThrownMessage = "Exception has not been thrown! ";

  // Follows the tree's "throwExceptions" value from now on; a missing tree or key counts as "true".
  static void Initialize(std::shared_ptr<PropertyTree> diagnostics);
  static void Deinitialize();
  static bool ThrowExceptions();

  template <typename E>
  static void Throw(const E& exception) {
    if (ThrowExceptions()) throw exception;
    Report(exception);
  }

  static Engine::Event<const std::exception&>& WouldThrow();

 private:
  static void Report(const std::exception& exception);
};

}  // namespace Velmora
