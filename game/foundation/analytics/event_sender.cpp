/*
 * Passes events to the analytics service and can describe them as text for the console. Both Track
 * calls fetch the service through Service(), which throws when there is none, so the framework
 * must be running first. The text helpers serve the console line alone; the service receives the
 * original properties.
 */
#include "game/foundation/analytics/event_sender.h"

#include <any>
#include <charconv>
#include <cstdint>

#include "engine/core/console.h"
#include "engine/core/exception.h"
#include "framework/core/core.h"
#include "framework/firebase/i_firebase_service.h"

namespace Game::Analytics {

namespace {

::Velmora::Firebase::IFirebaseService& Service() {
  auto service = ::Velmora::Core::GetService<::Velmora::Firebase::IFirebaseService>();
  if (!service) throw ::Engine::Exception(std::string(EventSender::kNoServiceMessage));
  return *service;
}

template <typename T>
std::string Invariant(T value) {
  // to_chars ignores the locale, so 0.5 prints with a point everywhere. 64 characters are enough
  // for the integers and the shortest form of a float or double.
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : std::string();
}

// The value as the runtime would print it; kinds the analytics service would drop print empty.
std::string ValueText(const std::any& value) {
  // any_cast matches the exact stored type without converting, so a std::string_view or an
  // unsigned number falls through to the empty text.
  if (const auto* text = std::any_cast<std::string>(&value)) return *text;
  // A null pointer prints as empty text, since building a string from it would be undefined.
  if (const auto* text = std::any_cast<const char*>(&value)) return *text ? *text : "";
  if (const auto* number = std::any_cast<std::int32_t>(&value)) return Invariant(*number);
  if (const auto* number = std::any_cast<std::int64_t>(&value)) return Invariant(*number);
  if (const auto* number = std::any_cast<float>(&value)) return Invariant(*number);
  if (const auto* number = std::any_cast<double>(&value)) return Invariant(*number);
  if (const auto* flag = std::any_cast<bool>(&value)) return *flag ? "True" : "False";
  return {};
}

}  // namespace

void EventSender::Track(std::string_view eventName) { Service().LogEvent(eventName); }

void EventSender::Track(std::string_view eventName, const Properties& properties) {
  // Written before the service is looked up, so the line appears even if that lookup throws.
  if (logEvents) ::Engine::Console::Info(DescribeEvent(eventName, properties));
  Service().LogEvent(eventName, properties);
}

std::string EventSender::DescribeEvent(std::string_view eventName, const Properties& properties) {
  std::string line(eventName);
  line += ' ';
  // An event "shop" with an int32 "coins" of 5 gives "shop coins=5" and a line break.
  for (const auto& [key, value] : properties) line += key + "=" + ValueText(value) + "\n";
  return line;
}

}  // namespace Game::Analytics
