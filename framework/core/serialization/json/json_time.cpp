/*
 * Converts calendar times and time spans to and from text. The parsers work on a view that shrinks
 * from the front: Digits, Take and Fraction each remove what they matched, and ClockTime combines
 * them for both formats. A parser succeeds only when nothing is left over, and it sets its result
 * only on success. Spans are counted in ticks, ten million to the second.
 */
#include "framework/core/serialization/json/json_time.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace Velmora::Serialization::Json::Time {

namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;
// The largest whole number of days a time span holds.
constexpr std::int64_t kMaxDays = 10'675'199;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Reads `min` to `max` decimal digits from the front of the text.
bool Digits(std::string_view& text, std::size_t min, std::size_t max, std::int64_t& value) {
  // Takes as many digits as it may and leaves the rest, so a number that is too long fails at the
  // caller's next step: a five-digit year leaves a digit where the dash should be. On failure the
  // text is unchanged.
  std::size_t count = 0;
  while (count < text.size() && count < max && text[count] >= '0' && text[count] <= '9') ++count;
  if (count < min) return false;
  value = 0;
  for (std::size_t i = 0; i < count; ++i) value = value * 10 + (text[i] - '0');
  text.remove_prefix(count);
  return true;
}

bool Take(std::string_view& text, char c) {
  // Leaves the text alone when the character differs, so callers can use it for required and
  // optional separators alike.
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}

// ".f" with one to seven digits as ticks, when the text starts with it.
bool Fraction(std::string_view& text, std::int64_t& ticks) {
  ticks = 0;
  // A missing fraction is a success with zero ticks; a point without digits after it is a failure.
  if (!Take(text, '.')) return true;
  std::size_t count = 0;
  std::int64_t value = 0;
  while (count < text.size() && text[count] >= '0' && text[count] <= '9') {
    // Digits after the seventh are consumed but dropped, so .12345678 gives 1234567 ticks.
    if (count < 7) value = value * 10 + (text[count] - '0');
    ++count;
  }
  if (count == 0) return false;
  // Scales short fractions to ticks: .5 is read as 5 and becomes 5000000.
  for (std::size_t i = count; i < 7; ++i) value *= 10;
  ticks = value;
  text.remove_prefix(count);
  return true;
}

bool ValidDate(std::int64_t year, std::int64_t month, std::int64_t day) {
  if (year < 1 || year > 9999) return false;
  // Checks month lengths and leap years too, so 2023-02-29 is refused.
  return std::chrono::year_month_day(std::chrono::year(static_cast<int>(year)), std::chrono::month(static_cast<unsigned>(month)),
                                     std::chrono::day(static_cast<unsigned>(day)))
      .ok();
}

bool ClockTime(std::string_view& text, std::int64_t& hour, std::int64_t& minute, std::int64_t& second, std::int64_t& fraction) {
  second = 0;
  fraction = 0;
  // The hour may have one digit but minutes and seconds need two. Seconds may be left out, and a
  // fraction is only read after them: 9:05 is accepted, 9:5 is not.
  if (!Digits(text, 1, 2, hour) || !Take(text, ':') || !Digits(text, 2, 2, minute)) return false;
  if (Take(text, ':')) {
    if (!Digits(text, 2, 2, second) || !Fraction(text, fraction)) return false;
  }
  return hour < 24 && minute < 60 && second < 60;
}

std::chrono::sys_seconds UtcSeconds(std::int64_t year, std::int64_t month, std::int64_t day, std::int64_t hour,
                                    std::int64_t minute, std::int64_t second) {
  // Takes the fields as they stand, so the date must have passed ValidDate.
  std::chrono::sys_days date{std::chrono::year(static_cast<int>(year)) / static_cast<int>(month) / static_cast<int>(day)};
  return std::chrono::sys_seconds(date) + std::chrono::hours(hour) + std::chrono::minutes(minute) + std::chrono::seconds(second);
}

}  // namespace

void WriteDateTime(const ::Engine::Clock::CalendarTime& time, std::string& out) {
  char text[40];
  // Writes whole seconds with no zone, so ParseDateTime reads the text back as the same calendar
  // fields without milliseconds.
  int size = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", time.year, time.month, time.day, time.hour,
                           time.minute, time.second);
  out.append(text, static_cast<std::size_t>(size));
}

void WriteTimeSpan(Ticks span, std::string& out) {
  std::int64_t ticks = span.count();
  // Counted as unsigned, so the smallest span has a magnitude too.
  std::uint64_t magnitude = ticks < 0 ? 0 - static_cast<std::uint64_t>(ticks) : static_cast<std::uint64_t>(ticks);
  if (ticks < 0) out += '-';
  // Each division takes one unit and the remainder goes on to the next smaller one. A span of
  // 90061.5 seconds is written as 1.01:01:01.5000000.
  const std::uint64_t days = magnitude / kTicksPerDay;
  magnitude %= kTicksPerDay;
  const std::uint64_t hours = magnitude / kTicksPerHour;
  magnitude %= kTicksPerHour;
  const std::uint64_t minutes = magnitude / kTicksPerMinute;
  magnitude %= kTicksPerMinute;
  const std::uint64_t seconds = magnitude / kTicksPerSecond;
  const std::uint64_t fraction = magnitude % kTicksPerSecond;
  char text[64];
  int size = 0;
  if (days > 0) size += std::snprintf(text, sizeof text, "%llu.", static_cast<unsigned long long>(days));
  size += std::snprintf(text + size, sizeof text - static_cast<std::size_t>(size), "%02llu:%02llu:%02llu",
                        static_cast<unsigned long long>(hours), static_cast<unsigned long long>(minutes),
                        static_cast<unsigned long long>(seconds));
  // Written with all seven digits, leading zeros included, so Fraction reads back the same number
  // of ticks.
  if (fraction > 0) {
    size += std::snprintf(text + size, sizeof text - static_cast<std::size_t>(size), ".%07llu", static_cast<unsigned long long>(fraction));
  }
  out.append(text, static_cast<std::size_t>(size));
}

bool ParseDateTime(std::string_view text, ::Engine::Clock::CalendarTime& time) {
  text = Trim(text);
  std::int64_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, fraction = 0;
  std::string_view rest = text;
  bool sortable = Digits(rest, 4, 4, year) && Take(rest, '-') && Digits(rest, 1, 2, month) && Take(rest, '-') && Digits(rest, 1, 2, day);
  if (!sortable) {
    // The first attempt may have consumed digits, so the month/day/year form starts again from the
    // whole text.
    rest = text;
    if (!(Digits(rest, 1, 2, month) && Take(rest, '/') && Digits(rest, 1, 2, day) && Take(rest, '/') && Digits(rest, 4, 4, year))) {
      return false;
    }
  }
  if (!ValidDate(year, month, day)) return false;
  // A space may come before the time in both date forms, but T only after the year-first one.
  if (!rest.empty() && (rest.front() == ' ' || (sortable && rest.front() == 'T'))) {
    rest.remove_prefix(1);
    if (!ClockTime(rest, hour, minute, second, fraction)) return false;
  }
  // A zone: the moment it names, seen on the local clock.
  if (sortable && !rest.empty()) {
    std::int64_t offsetMinutes = 0;
    if (Take(rest, 'Z')) {
      offsetMinutes = 0;
    } else if (rest.front() == '+' || rest.front() == '-') {
      const int sign = rest.front() == '-' ? -1 : 1;
      rest.remove_prefix(1);
      std::int64_t offsetHours = 0, offsetMins = 0;
      if (!Digits(rest, 2, 2, offsetHours)) return false;
      // The colon is optional, so +0200 and +02:00 mean the same.
      Take(rest, ':');
      if (!Digits(rest, 2, 2, offsetMins) || offsetHours > 14 || offsetMins > 59) return false;
      offsetMinutes = sign * (offsetHours * 60 + offsetMins);
    } else {
      return false;
    }
    if (!rest.empty()) return false;
    // An offset says how far the written time is ahead of UTC, so it is subtracted:
    // 2024-03-01T01:30+02:00 is 23:30 UTC on 29 February.
    auto utc = UtcSeconds(year, month, day, hour, minute, second) - std::chrono::minutes(offsetMinutes);
    time = ::Engine::Clock::LocalTime(std::chrono::time_point_cast<::Engine::Clock::WallTime::duration>(utc));
    // The moment was built from whole seconds, so the milliseconds are put back here, at 10000
    // ticks each.
    time.millisecond = static_cast<int>(fraction / 10'000);
    return true;
  }
  if (!rest.empty()) return false;
  // Without a zone the fields are taken as written, with no conversion.
  time = {static_cast<int>(year), static_cast<int>(month), static_cast<int>(day), static_cast<int>(hour),
          static_cast<int>(minute), static_cast<int>(second), static_cast<int>(fraction / 10'000)};
  return true;
}

::Engine::Clock::WallTime ToWallTime(const ::Engine::Clock::CalendarTime& local) {
  std::tm fields{};
  // std::tm counts years from 1900 and months from 0.
  fields.tm_year = local.year - 1900;
  fields.tm_mon = local.month - 1;
  fields.tm_mday = local.day;
  fields.tm_hour = local.hour;
  fields.tm_min = local.minute;
  fields.tm_sec = local.second;
  // A negative value lets mktime work out whether daylight saving time applies at that local time.
  fields.tm_isdst = -1;
  const std::time_t seconds = std::mktime(&fields);
  // std::tm has no field for milliseconds, so they are added after the conversion.
  return ::Engine::Clock::WallTime(std::chrono::seconds(seconds)) + std::chrono::milliseconds(local.millisecond);
}

bool ParseTimeSpan(std::string_view text, Ticks& span) {
  text = Trim(text);
  const bool negative = Take(text, '-');
  std::int64_t days = 0, hours = 0, minutes = 0, seconds = 0, fraction = 0;
  std::string_view rest = text;
  // What the first number means depends on what follows: alone or before a point it is days,
  // before a colon it may be hours.
  if (!Digits(rest, 1, 8, days)) return false;
  if (rest.empty()) {
    // Whole days only.
  } else if (rest.front() == '.' || rest.front() == ':') {
    const bool daysFirst = rest.front() == '.';
    if (!daysFirst) {
      // "hh:mm[:ss]" or "d:hh:mm:ss": count the parts to tell them apart.
      std::size_t colons = 0;
      // Three colons mean that days come first: 1:02:03:04 is one day and two hours, while 1:02:03
      // is one hour and two minutes.
      for (char c : text) colons += c == ':';
      if (colons == 3) {
        rest.remove_prefix(1);
        if (!ClockTime(rest, hours, minutes, seconds, fraction)) return false;
      } else {
        hours = days;
        days = 0;
        rest.remove_prefix(1);
        if (!Digits(rest, 2, 2, minutes)) return false;
        if (Take(rest, ':') && !(Digits(rest, 2, 2, seconds) && Fraction(rest, fraction))) return false;
        // Hours do not carry over into days, so 24:00 is refused although 24 alone is read as 24
        // days.
        if (hours > 23 || minutes > 59 || seconds > 59) return false;
      }
    } else {
      rest.remove_prefix(1);
      if (!ClockTime(rest, hours, minutes, seconds, fraction)) return false;
    }
  } else {
    return false;
  }
  if (!rest.empty() || days > kMaxDays) return false;
  std::int64_t ticks = days * kTicksPerDay + hours * kTicksPerHour + minutes * kTicksPerMinute + seconds * kTicksPerSecond + fraction;
  // The sign covers the whole sum, so -1.02:00 is minus 26 hours.
  span = Ticks(negative ? -ticks : ticks);
  return true;
}

}  // namespace Velmora::Serialization::Json::Time
