/*
 * Builds log text from errors; the pointer form rethrows to get at the error object and hands it
 * to the reference form.
 */
#include "framework/crosspromo/error_text.h"

#include <typeinfo>

#include "engine/core/exception.h"
#include "engine/core/type_name.h"

namespace Velmora::CrossPromo {

std::string ErrorText(const std::exception& error) {
  std::string text = ::Engine::DottedTypeName(typeid(error)) + ": " + error.what();
  if (const auto* own = dynamic_cast<const ::Engine::Exception*>(&error); own != nullptr && !own->StackTrace().empty()) {
    text += "\n" + own->StackTrace();
  }
  return text;
}

std::string ErrorText(const std::exception_ptr& error) {
  try {
    // A null pointer, like a thrown value that is not a std::exception, ends in "unknown error".
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return ErrorText(e);
  } catch (...) {
  }
  return "unknown error";
}

}  // namespace Velmora::CrossPromo
