/*
 * Turns the server page's UTC text into a millisecond count and back, and reads from the settings
 * where that page is and how long to wait for it. Parsing checks the shape, then the digits, then
 * the calendar date, before any arithmetic. Both directions go through a day count whose years
 * start in March, so the two day functions must stay exact inverses.
 */
#include "game/screens/garage/server_time.h"

#include <mutex>
#include <set>

#include "engine/core/console.h"
#include "platform/desktop/desktop_settings.h"
#include "sdk/ads/utils/endpoint.h"

namespace Game::Screens {

namespace {

constexpr std::int64_t kMillisecondsPerDay = 86'400'000;

// Days from 0001-01-01 in the proleptic Gregorian calendar (the civil-from-days algorithm shifted
// to start in March, so the leap day is the last day of its year).
std::int64_t DaysFromYearOne(int year, int month, int day) {
  // January and February count as months 10 and 11 of the previous year.
  const std::int64_t y = year - (month <= 2 ? 1 : 0);
  const std::int64_t era = y / 400;
  const std::int64_t yearOfEra = y - era * 400;
  const std::int64_t monthFromMarch = month > 2 ? month - 3 : month + 9;
  // The fraction gives the days before the month: 31 for April, 61 for May.
  const std::int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + day - 1;
  // For 2024-03-01 the era is 5 and the day of era 8766, so the result is 5 * 146097 + 8766 - 306
  // = 738945.
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 306 days from 0000-03-01 to 0001-01-01.
  return era * 146097 + dayOfEra - 306;
}

void CivilFromDays(std::int64_t days, int& year, int& month, int& day) {
  const std::int64_t z = days + 306;
  // Division truncates towards zero, so negative days are shifted first to round down.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t dayOfEra = z - era * 146097;
  // The corrections keep leap days in their own year: day 1460 gives 1459 / 365 = 3, where a plain
  // division would give 4.
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
  day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
  month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
  year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

// The text must reach at least to at + count; ParseServerTime checks the length first.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t count) {
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

void WarnOnce(const std::string& message) {
  static std::mutex mutex;
  static std::set<std::string> warned;
  {
    // The lock covers only the shared set; the message is logged after it is released.
    std::lock_guard lock(mutex);
    if (!warned.insert(message).second) return;
  }
  ::Engine::Console::Warning(message);
}

}  // namespace

ServerInstant ToServerInstant(const DateTime& time) {
  const std::int64_t seconds = time.hour * 3600 + time.minute * 60 + time.second;
  return DaysFromYearOne(time.year, time.month, time.day) * kMillisecondsPerDay + seconds * 1000;
}

DateTime ToDateTime(ServerInstant instant) {
  std::int64_t days = instant / kMillisecondsPerDay;
  std::int64_t rest = instant % kMillisecondsPerDay;
  // One millisecond before the origin gives day 0 and rest -1, corrected to day -1 and 86399999.
  if (rest < 0) {
    rest += kMillisecondsPerDay;
    --days;
  }
  DateTime time;
  CivilFromDays(days, time.year, time.month, time.day);
  const auto seconds = static_cast<int>(rest / 1000);
  time.hour = seconds / 3600;
  time.minute = seconds / 60 % 60;
  time.second = seconds % 60;
  return time;
}

std::optional<ServerInstant> ParseServerTime(std::string_view reply) {
  // yyyy-MM-ddTHH:mm:ssZ
  if (reply.size() != 20) return std::nullopt;
  // The length test above makes these fixed positions valid; even a trailing line break is refused
  // there.
  if (reply[4] != '-' || reply[7] != '-' || reply[10] != 'T' || reply[13] != ':' || reply[16] != ':' ||
      reply[19] != 'Z') {
    return std::nullopt;
  }
  const auto year = Digits(reply, 0, 4);
  const auto month = Digits(reply, 5, 2);
  const auto day = Digits(reply, 8, 2);
  const auto hour = Digits(reply, 11, 2);
  const auto minute = Digits(reply, 14, 2);
  const auto second = Digits(reply, 17, 2);
  if (!year || !month || !day || !hour || !minute || !second || *year < 1) return std::nullopt;
  const auto time = DateTime::From(*year, *month, *day, *hour, *minute, *second);
  // Six numeric fields need not form a date, so this can still fail.
  if (!time) return std::nullopt;
  return ToServerInstant(*time);
}

std::optional<std::string> ServerTimePage::Address() {
  std::string address = ::Platform::DesktopSettings::Text(kAddressSetting, "");
  if (address.empty()) return std::nullopt;
  if (!::Tallwick::Zestplay::Utils::IsAcceptedEndpoint(address)) {
    // The part from the question mark on stays out of the log.
    WarnOnce("The server-time page setting " + std::string(kAddressSetting) + " is refused (" +
             address.substr(0, address.find('?')) +
             "): only https addresses, or plain http to this machine, are asked.");
    return std::nullopt;
  }
  while (!address.empty() && address.back() == '/') address.pop_back();
  // Trailing slashes are gone by now, so the path's own slash is the only one.
  return address + std::string(kPath);
}

std::chrono::milliseconds ServerTimePage::Timeout() {
  const double seconds = ::Platform::DesktopSettings::Number(kTimeoutSetting, 0.0);
  // Up to a day: a longer wait is a mistyped setting, and the product must stay in range.
  if (!(seconds > 0.0) || seconds > 86400.0) return kDefaultTimeout;
  // Fractions of a second count: 2.5 becomes 2500 ms.
  return std::chrono::milliseconds(static_cast<std::int64_t>(seconds * 1000.0));
}

}  // namespace Game::Screens
