#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/exception.h"

namespace Velmora::Utility {

// A composite format string that cannot be read, or an item that names a missing argument.
class FormatError : public ::Engine::Exception {
 public:
  using ::Engine::Exception::Exception;
};

template <typename T>
concept HasFreeToString = requires(const T& value) {
  { ToString(value) } -> std::convertible_to<std::string>;
};
template <typename T>
concept HasMemberToString = requires(const T& value) {
  { value.ToString() } -> std::convertible_to<std::string>;
};

namespace detail {
// Called from outside FormatArgument, whose own ToString member would otherwise hide the free
// function from unqualified lookup.
template <typename T>
std::string FreeToString(const T& value) {
  return ToString(value);
}
}  // namespace detail

// One argument of a composite format. It borrows what it is made from, so it lives only as long as
// the call that formats it; a type of our own is turned into text only when an item prints it
// (through a member ToString() or a ToString(value) found beside the type), so an argument of a
// filtered log message costs nothing.
class FormatArgument {
 public:
  FormatArgument() = default;
  FormatArgument(std::nullptr_t) {}
  FormatArgument(bool value) : kind_(Kind::Bool), unsigned_(value ? 1 : 0) {}
  FormatArgument(char value) : kind_(Kind::Character), unsigned_(static_cast<unsigned char>(value)) {}
  FormatArgument(char16_t value) : kind_(Kind::Character), unsigned_(value) {}
  FormatArgument(char32_t value) : kind_(Kind::Character), unsigned_(value) {}
  template <std::signed_integral T>
    requires(!std::same_as<T, char>)
  FormatArgument(T value) : kind_(Kind::Signed), bits_(sizeof(T) * 8), signed_(value) {}
  template <std::unsigned_integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char16_t> && !std::same_as<T, char32_t> &&
             !std::same_as<T, char8_t> && !std::same_as<T, char>)
  FormatArgument(T value) : kind_(Kind::Unsigned), bits_(sizeof(T) * 8), unsigned_(value) {}
  FormatArgument(float value) : kind_(Kind::Single), double_(value) {}
  FormatArgument(double value) : kind_(Kind::Double), double_(value) {}
  FormatArgument(const char* value) : kind_(value ? Kind::Text : Kind::Null), text_(value ? value : "") {}
  FormatArgument(std::string_view value) : kind_(Kind::Text), text_(value) {}
  FormatArgument(const std::string& value) : kind_(Kind::Text), text_(value) {}
  template <typename T>
    requires(std::is_enum_v<T> && !HasFreeToString<T>)
  FormatArgument(T value) : FormatArgument(static_cast<std::underlying_type_t<T>>(value)) {}
  template <typename T>
    requires(HasFreeToString<T> || (HasMemberToString<T> && std::is_class_v<T>))
  FormatArgument(const T& value)
      : kind_(Kind::Object), object_(&value), toString_([](const void* object) -> std::string {
          const T& typed = *static_cast<const T*>(object);
          if constexpr (HasFreeToString<T>) {
            return detail::FreeToString(typed);
          } else {
            return typed.ToString();
          }
        }) {}

  // The argument as the item "{0:F2}" prints it, with the invariant culture. Throws FormatError
  // for a number format the value does not take.
  std::string ToString(std::string_view spec = {}) const;

 private:
  enum class Kind { Null, Bool, Character, Signed, Unsigned, Single, Double, Text, Object };
  Kind kind_ = Kind::Null;
  int bits_ = 64;
  std::int64_t signed_ = 0;
  std::uint64_t unsigned_ = 0;
  double double_ = 0;
  std::string_view text_;
  const void* object_ = nullptr;
  std::string (*toString_)(const void*) = nullptr;
};

// Composite formatting as the game's texts were written for it: "{0}", "{1:D3}", "{0:F2}", "{0:N0}",
// "{0,5}" / "{0,-5}" (padding counted in UTF-16 units), "{{" and "}}" for braces. Numbers use the
// invariant culture ("." decimal point, "," groups); booleans print "True"/"False". Throws
// FormatError for a malformed format or a missing argument.
std::string Format(std::string_view format, std::span<const FormatArgument> arguments);

template <typename... Args>
std::string Format(std::string_view format, const Args&... arguments) {
  const std::array<FormatArgument, sizeof...(Args)> list{FormatArgument(arguments)...};
  return Format(format, std::span<const FormatArgument>(list));
}

// One value as its invariant text, "{0:F2}" without the braces.
std::string FormatValue(const FormatArgument& value, std::string_view spec = {});

}  // namespace Velmora::Utility
