#pragma once

#include <cstdint>
#include <string_view>

namespace Game::Screens {

// Remote economy values reach prices, payments and timers: none may make the game pay negative cash
// or spin a timer with no period. These read a remote key the way the screens read every economy
// value: a value that does not parse leaves the field alone (no message); a value that parses but is
// refused (below 0 for an amount, 0 or less for a period) leaves it too, with one warning naming the
// key.
void ReadRemoteAmount(std::string_view key, std::int32_t& field);
// A real amount or multiplier: refused below 0.
void ReadRemoteAmount(std::string_view key, float& field);
void ReadRemotePeriod(std::string_view key, std::int32_t& field);
void ReadRemotePeriod(std::string_view key, float& field);

// The remote configuration has its values; false also in a scene made without the framework.
bool IsRemoteReady();

// a times b in 64 bits, kept within 0 .. the 32-bit maximum.
std::int32_t SaturatedProduct(std::int64_t a, std::int64_t b);
// a plus b in 64 bits, kept within the same bounds: a counter never wraps below 0.
std::int32_t SaturatedSum(std::int64_t a, std::int64_t b);

}  // namespace Game::Screens
