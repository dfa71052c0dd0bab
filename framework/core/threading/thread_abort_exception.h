#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

namespace Velmora {

// Thrown by a worker's target to abandon its work early. A thread that ends this way reports
// "Aborted", or "Aborted with nested exception" when the abort carries the failure that caused it.
class ThreadAbortException : public std::runtime_error {
 public:
  explicit ThreadAbortException(std::exception_ptr inner = nullptr)
      : std::runtime_error("Thread was being aborted."), inner_(std::move(inner)) {}

  const std::exception_ptr& InnerException() const { return inner_; }

 private:
  std::exception_ptr inner_;
};

}  // namespace Velmora
