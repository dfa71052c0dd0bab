#pragma once

#include <exception>
#include <string>

namespace Velmora::CrossPromo {

// An error's full text for a log line: its type, its message and, for our own errors, the stack where
// it was made.
std::string ErrorText(const std::exception& error);
// The same for a caught error of any kind.
std::string ErrorText(const std::exception_ptr& error);

}  // namespace Velmora::CrossPromo
