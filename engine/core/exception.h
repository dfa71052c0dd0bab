#pragma once

#include <stdexcept>
#include <string>

namespace Engine {

// The call stack of the calling thread as text, one frame a line, innermost first; `skip` frames
// above the caller are left out.
std::string CaptureStackTrace(int skip = 0);

// The base of the exceptions our own code throws: it remembers the stack where it was made, since a
// catch site only sees where it was caught.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message);
  const std::string& StackTrace() const { return stackTrace_; }

 private:
  std::string stackTrace_;
};

}  // namespace Engine
