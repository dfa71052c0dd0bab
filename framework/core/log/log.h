/*
 * Offers static logging calls for three severities, as plain text, as a builder or as a format
 * with arguments. The overloads capture the caller's location, fill in a missing priority or
 * context, and narrow down to one of three private Write functions, which hand the message to the
 * shared logger. Format calls pass through WriteFormat first, which packs the arguments without
 * yet turning the message into text. The remaining functions query the filters or change the set
 * of configurations.
 */
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/core/log/call_site.h"
#include "framework/core/log/message_args.h"
#include "framework/core/log/severity.h"
#include "framework/core/utility/format.h"

namespace Engine {
// Only pointers to this class pass through the header, so a declaration is enough and callers need
// not include the engine's object header.
class Object;
}

namespace Velmora {

namespace FilteredLogger {
// Callers that use the result of Instance directly must include logger.h themselves.
class Logger;
namespace Config {
// A shared pointer may be declared for an incomplete type, which is all ConfigPointer needs here.
class ILoggerOutputConfig;
}
}  // namespace FilteredLogger

// A format text that remembers where it was written, so the Format forms know their caller without
// a trailing parameter after the arguments.
struct LogFormatText {
  // The constructors must stay implicit: the default location is evaluated where the conversion
  // happens, that is, in the function that calls a Format form. Three of them are needed because a
  // literal or a std::string would otherwise have to convert to a string view and then to this
  // type, and C++ allows just one user-defined conversion in an implicit chain.
  LogFormatText(const char* text, std::source_location location = std::source_location::current())
      : text(text), location(location) {}
  LogFormatText(std::string_view text, std::source_location location = std::source_location::current())
      : text(text), location(location) {}
  LogFormatText(const std::string& text, std::source_location location = std::source_location::current())
      : text(text), location(location) {}

  // Refers to the caller's characters without owning them. A temporary string lasts until the end
  // of the logging call, so the object suits a parameter but must not be kept for later.
  std::string_view text;
  std::source_location location;
};

// The framework's logging facade, usable from any thread. Messages reach the outputs exactly as
// given: no time stamp, level or prefix is added; a module that wants a tag writes it into its text
// ("[CP] ..."). Category rules match the dotted path of the calling method, taken from the call site.
// A builder or a format is evaluated only for an output that accepts the message.
class Log {
 public:
  using Location = std::source_location;
  using MessageBuilder = std::function<std::string()>;
  using Severity = FilteredLogger::Severity;
  using ConfigPointer = std::shared_ptr<const FilteredLogger::Config::ILoggerOutputConfig>;

// Generates twelve overloads for one severity: four for text, four for a builder and four for a
// format, each with or without a priority and a context. The argument serves both as the method
// name and as the enumerator after Severity::, so it must be spelled like the enumerator. An
// omitted priority becomes 0 and an omitted context null. The location is a default argument and
// so names the calling function; moving it into the body would record this header instead.
#define VELMORA_LOG_SEVERITY_FORMS(Name)                                                                           \
  static void Name(std::string_view message, Location at = Location::current()) {                                  \
    Write(message, 0, Severity::Name, nullptr, at);                                                                \
  }                                                                                                                \
  static void Name(std::string_view message, const ::Engine::Object* context, Location at = Location::current()) { \
    Write(message, 0, Severity::Name, context, at);                                                                \
  }                                                                                                                \
  static void Name(std::uint32_t priority, std::string_view message, Location at = Location::current()) {          \
    Write(message, priority, Severity::Name, nullptr, at);                                                         \
  }                                                                                                                \
  static void Name(std::uint32_t priority, std::string_view message, const ::Engine::Object* context,              \
                   Location at = Location::current()) {                                                            \
    Write(message, priority, Severity::Name, context, at);                                                         \
  }                                                                                                                \
  static void Name(const MessageBuilder& builder, Location at = Location::current()) {                             \
    Write(builder, 0, Severity::Name, nullptr, at);                                                                \
  }                                                                                                                \
  static void Name(const MessageBuilder& builder, const ::Engine::Object* context,                                 \
                   Location at = Location::current()) {                                                            \
    Write(builder, 0, Severity::Name, context, at);                                                                \
  }                                                                                                                \
  static void Name(std::uint32_t priority, const MessageBuilder& builder, Location at = Location::current()) {     \
    Write(builder, priority, Severity::Name, nullptr, at);                                                         \
  }                                                                                                                \
  static void Name(std::uint32_t priority, const MessageBuilder& builder, const ::Engine::Object* context,         \
                   Location at = Location::current()) {                                                            \
    Write(builder, priority, Severity::Name, context, at);                                                         \
  }                                                                                                                \
  template <typename... Args>                                                                                      \
  static void Name##Format(LogFormatText format, const Args&... args) {                                            \
    WriteFormat(0, Severity::Name, nullptr, format, args...);                                                      \
  }                                                                                                                \
  template <typename... Args>                                                                                      \
  static void Name##Format(std::uint32_t priority, LogFormatText format, const Args&... args) {                    \
    WriteFormat(priority, Severity::Name, nullptr, format, args...);                                               \
  }                                                                                                                \
  template <typename C, typename... Args>                                                                          \
    requires std::is_convertible_v<const C*, const ::Engine::Object*>                                              \
  static void Name##Format(const C* context, LogFormatText format, const Args&... args) {                          \
    WriteFormat(0, Severity::Name, context, format, args...);                                                      \
  }                                                                                                                \
  template <typename C, typename... Args>                                                                          \
    requires std::is_convertible_v<const C*, const ::Engine::Object*>                                              \
  static void Name##Format(std::uint32_t priority, const C* context, LogFormatText format, const Args&... args) {  \
    WriteFormat(priority, Severity::Name, context, format, args...);                                               \
  }

  // The constraint on the context forms matters for overload choice: in InfoFormat("a {0}", "b")
  // the first literal would otherwise match const C* with C as char, and the format text would be
  // taken for a context.
  VELMORA_LOG_SEVERITY_FORMS(Info)
  VELMORA_LOG_SEVERITY_FORMS(Warning)
  VELMORA_LOG_SEVERITY_FORMS(Error)
#undef VELMORA_LOG_SEVERITY_FORMS

  static bool CanDisplayLog(Severity severity);
  // No call site is passed in these questions, so category rules play no part and the severity
  // filter decides.
  static bool CanDisplayLog(std::uint32_t priority, Severity severity);
  // Asks about the given configuration, which need not have been added; a null pointer asks about
  // the logger's default entry instead.
  static bool CanDisplayLog(const ConfigPointer& config, Severity severity);
  static bool CanDisplayLog(const ConfigPointer& config, std::uint32_t priority, Severity severity);

  // The logger shares ownership of the configuration. Adding the same pointer again changes
  // nothing and logs a warning.
  static void AddConfig(ConfigPointer config);
  // The match is by pointer, not by content, so keep the pointer that was added; an unknown one is
  // ignored.
  static void RemoveConfig(const ConfigPointer& config);
  static bool AutogenerateCategories();
  // While this is off, category rules are not consulted and the severity filter alone decides.
  static void SetAutogenerateCategories(bool value);
  // False only while the logger is being made; messages logged then are dropped.
  static bool IsCreated();

  // The one logger, made on first use; null while it is being made.
  static FilteredLogger::Logger* Instance();

 private:
  // The Write functions are defined in the source file, which keeps the logger's full definition
  // out of this header.
  static void Write(std::string_view message, std::uint32_t priority, Severity severity,
                    const ::Engine::Object* context, const Location& at);
  static void Write(const MessageBuilder& builder, std::uint32_t priority, Severity severity,
                    const ::Engine::Object* context, const Location& at);
  // Takes the arguments unformatted; the logger asks for the text once an output has accepted the
  // message.
  static void Write(const FilteredLogger::MessageArgs& message, std::uint32_t priority, Severity severity,
                    const ::Engine::Object* context, const Location& at);

  template <typename... Args>
  static void WriteFormat(std::uint32_t priority, Severity severity, const ::Engine::Object* context,
                          const LogFormatText& format, const Args&... args) {
    // One to three arguments go straight into MessageArgs. None, or four and more, go through an
    // array and a span; with none, the array has size zero and the span is empty.
    if constexpr (sizeof...(Args) >= 1 && sizeof...(Args) <= 3) {
      Write(FilteredLogger::MessageArgs(format.text, Utility::FormatArgument(args)...), priority, severity, context,
            format.location);
    } else {
      // The array lives in this frame, which is long enough because the logger formats and
      // delivers before Write returns.
      const std::array<Utility::FormatArgument, sizeof...(Args)> list{Utility::FormatArgument(args)...};
      Write(FilteredLogger::MessageArgs(format.text, std::span<const Utility::FormatArgument>(list)), priority,
            severity, context, format.location);
    }
  }
};

}  // namespace Velmora
