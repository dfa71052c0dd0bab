/*
 * Makes short text identifiers, either at random or by counting upwards through the digits in
 * Chars. Counting works on the text itself, so its length is not bound by an integer type. When
 * each digit is the last one, the text grows by one and restarts at zeros.
 */
#include "framework/core/utility/simple_guid.h"

#include <random>

#include "engine/core/clock.h"
#include "engine/core/exception.h"

namespace Velmora::Utility {

namespace {
constexpr const char* kNoRoom = "Unable to create next guid within provided length.";
constexpr char kLastDigit = 'z';
}  // namespace

std::string SimpleGuid::NewGuid(std::size_t length) {
  // Seeded from the clock and the system's entropy, so two identifiers made in one tick differ.
  std::seed_seq seed{static_cast<unsigned>(::Engine::Clock::SteadyNow().time_since_epoch().count()),
                     std::random_device{}()};
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::size_t> digit(0, Chars.size() - 1);
  std::string out(length, '0');
  for (char& c : out) c = Chars[digit(random)];
  return out;
}

std::string SimpleGuid::FirstGuid(std::size_t length) { return std::string(length, '0'); }

std::string SimpleGuid::NextGuid(std::string_view previous, std::optional<std::size_t> maximumLength) {
  if (previous.empty()) return "0";
  std::string next(previous);
  // The rightmost digit that is not "z" takes the carry. For "0Az" that is "A", which becomes "B",
  // and the "z" after it returns to "0", giving "0B0".
  std::size_t last = next.find_last_not_of(kLastDigit);
  if (last == std::string::npos) {
    // A maximum of 0 sets no limit. With a maximum of 3, "zz" still grows to "000", but "zzz"
    // throws.
    if (maximumLength && *maximumLength >= 1 && *maximumLength <= previous.size()) throw ::Engine::Exception(kNoRoom);
    return FirstGuid(previous.size() + 1);
  }
  std::size_t digit = Chars.find(next[last]);
  // A character outside Chars counts as one below "0".
  next[last] = digit == std::string_view::npos ? Chars[0] : Chars[digit + 1];
  for (std::size_t i = last + 1; i < next.size(); ++i) next[i] = Chars[0];
  return next;
}

std::string SimpleGuid::NextGuidOfLength(std::string_view previous, std::size_t length) {
  // Without this branch an empty previous value would yield "0" whatever the length.
  if (previous.empty()) return FirstGuid(length);
  return NextGuid(previous, length);
}

}  // namespace Velmora::Utility
