/*
 * Turns amounts and time spans into short display texts. FormatCurrency finds the power of 1000 an
 * amount lies under, divides by the one below it and takes the suffix from Units; FormatTime shows
 * the largest non-zero part and the one after it. Both cut off rather than round.
 */
#include "game/foundation/utils/text_formater.h"



namespace Utils {
namespace {

constexpr std::int64_t kThousand = 1000;
// 1000^6: the largest power of 1000 below the 64-bit limit.
constexpr std::int64_t kLargestPower = 1'000'000'000'000'000'000;
constexpr std::int64_t kWholeFigureFrom = 101;

std::string Number(std::int64_t value) { return std::to_string(value); }

}  // namespace

const std::array<std::string, 30>& TextFormater::Units() {
  static const std::array<std::string, 30> units = [] {
    std::array<std::string, 30> made{"K", "M", "B", "T"};
    for (int letter = 0; letter < 26; ++letter) made[4 + letter] = std::string(2, static_cast<char>('a' + letter));
    return made;
  }();
  return units;
}

std::string TextFormater::FormatCurrency(std::int64_t amount) {
  // Negative amounts pass the first test too and come out plain.
  if (amount < kThousand || amount >= kLargestPower) return Number(amount);
  // The smallest power of 1000 above the amount, never below a million.
  std::int64_t power = kThousand * kThousand;
  int unit = 0;
  // With amounts below 10^18, power ends at 10^18 at most and still fits in 64 bits.
  while (power <= amount) {
    power *= kThousand;
    ++unit;
  }
  const std::int64_t scale = power / kThousand;
  const std::int64_t whole = amount / scale;
  const std::string& suffix = Units()[unit];
  if (whole >= kWholeFigureFrom) return Number(whole) + suffix;
  // For 2,550,000 power is 10^9 and scale 10^6, so the rest of 550,000 over 100,000 gives 5:
  // "2.5M".
  const std::int64_t tenth = (amount % scale) / (power / 10'000);
  return Number(whole) + "." + Number(tenth) + suffix;
}

std::string TextFormater::FormatTime(std::chrono::seconds span) {
  using namespace std::chrono;
  const auto days = duration_cast<hours>(span).count() / 24;
  const auto hourPart = duration_cast<hours>(span).count() % 24;
  const auto minutePart = duration_cast<minutes>(span).count() % 60;
  const auto secondPart = span.count() % 60;
  if (days != 0) return Number(days) + " d " + Number(hourPart) + " h";
  if (hourPart != 0) return Number(hourPart) + " h " + Number(minutePart) + " m";
  if (minutePart != 0) return Number(minutePart) + " m " + Number(secondPart) + " s";
  return Number(secondPart) + " s";
}

}  // namespace Utils
