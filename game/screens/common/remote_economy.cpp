/*
 * Reads economy numbers from the remote configuration into fields that already hold a default, and
 * does arithmetic whose results stay between 0 and the 32-bit maximum. Each reader writes its
 * field only after the value has passed its checks, so a caller sets the default first and calls
 * the reader after it.
 */
#include "game/screens/common/remote_economy.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/console.h"
#include "game/foundation/remote/remote_config.h"

namespace Game::Screens {

namespace {

// Marks "no value", so a remote value equal to the 32-bit minimum counts as absent too.
constexpr std::int32_t kUnset = std::numeric_limits<std::int32_t>::min();

// The remote integer, or kUnset when it is absent or does not parse.
std::int32_t RemoteInteger(std::string_view key) {
  std::int32_t value = kUnset;
  ::Game::RemoteConfig::GetRemoteValue(key, value);
  return value;
}

void Refuse(std::string_view key, std::int32_t value, std::string_view rule) {
  ::Engine::Console::Warning("Remote value \"" + std::string(key) + "\" = " + std::to_string(value) +
                             " is refused (" + std::string(rule) + "); the current value stays.");
}

}  // namespace

bool IsRemoteReady() { return ::Game::RemoteConfig::Service() && ::Game::RemoteConfig::IsReady(); }

void ReadRemoteAmount(std::string_view key, std::int32_t& field) {
  const auto value = RemoteInteger(key);
  // Tested before the sign, since kUnset is itself negative and would be reported as refused.
  if (value == kUnset) return;
  if (value < 0) return Refuse(key, value, "below 0");
  field = value;
}

void ReadRemoteAmount(std::string_view key, float& field) {
  const auto text = ::Game::RemoteConfig::GetRemoteValue(key);
  if (!text || text->empty()) return;
  // Infinities and NaN do not parse here, so no product of them reaches a payment.
  const auto value = ::Game::RemoteConfig::ParseFiniteReal(*text);
  if (!value) return;
  if (*value < 0.0f) {
    ::Engine::Console::Warning("Remote value \"" + std::string(key) + "\" = " + *text +
                               " is refused (below 0); the current value stays.");
    return;
  }
  field = *value;
}

void ReadRemotePeriod(std::string_view key, std::int32_t& field) {
  const auto value = RemoteInteger(key);
  if (value == kUnset) return;
  if (value <= 0) return Refuse(key, value, "a period must be above 0");
  field = value;
}

void ReadRemotePeriod(std::string_view key, float& field) {
  std::int32_t whole = static_cast<std::int32_t>(field);
  const auto before = whole;
  ReadRemotePeriod(key, whole);
  // A changed copy means the integer overload accepted a value: with a field of 30.5 and a remote
  // 45 the copy goes from 30 to 45 and the field becomes 45.0, while a refused -5 leaves the field
  // at 30.5.
  if (whole != before) field = static_cast<float>(whole);
}

// For example, 100000 times 30000 is 3000000000, which is cut to 2147483647.
std::int32_t SaturatedProduct(std::int64_t a, std::int64_t b) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  // Both factors fit in 32 bits where the screens call this, so the 64-bit product cannot overflow.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(a * b, 0, kMax));
}

// For example, 2147483647 plus 1 stays 2147483647, and 5 plus -8 gives 0.
std::int32_t SaturatedSum(std::int64_t a, std::int64_t b) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(a + b, 0, kMax));
}

}  // namespace Game::Screens
