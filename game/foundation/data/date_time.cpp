/*
 * Converts local calendar fields to and from wall-clock time points and the comma-separated saved
 * text. Reading text goes from FromSavedText through ParseInteger for each piece to From, which
 * does the range checks; FromWallTime takes the clock's fields without them.
 */
#include "game/foundation/data/date_time.h"

#include <charconv>
#include <ctime>
#include <vector>

namespace {

// 2024 and 2000 are leap years; 1900 is not, being divisible by 100 but not by 400.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, as it indexes the table; the caller checks it first.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The whole text must be one integer: an empty text, "12a", " 5" and "+5" all give none. "-5"
// parses, and is left for From to refuse.
std::optional<int> ParseInteger(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || at != end || text.empty()) return std::nullopt;
  return value;
}

constexpr char kSeparator = ',';
constexpr int kSavedFieldCount = 6;

}  // namespace

std::optional<DateTime> DateTime::From(int year, int month, int day, int hour, int minute, int second) {
  // The month has to pass here before the next line hands it to DaysInMonth.
  if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
  if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
  return DateTime{year, month, day, hour, minute, second};
}

DateTime DateTime::FromWallTime(::Engine::Clock::WallTime time) {
  const auto fields = ::Engine::Clock::LocalTime(time);
  return DateTime{fields.year, fields.month, fields.day, fields.hour, fields.minute, fields.second};
}

DateTime DateTime::Now() { return FromWallTime(::Engine::Clock::Now()); }

// Adds the lengths of the full months before this one to the day: 1 March 2024 gives 1 + 31 + 29 =
// 61, and 1 March 2023 gives 60.
int DateTime::DayOfYear() const {
  int days = day;
  for (int m = 1; m < month; ++m) days += DaysInMonth(year, m);
  return days;
}

::Engine::Clock::WallTime DateTime::ToWallTime() const {
  // std::tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  // Let the library decide whether daylight saving applies to these fields.
  fields.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&fields));
}

std::string DateTime::ToSavedText() const {
  std::string text;
  for (int field : {year, month, day, hour, minute, second}) {
    if (!text.empty()) text += kSeparator;
    text += std::to_string(field);
  }
  return text;
}

std::optional<DateTime> DateTime::FromSavedText(std::string_view text) {
  std::vector<int> fields;
  std::size_t begin = 0;
  // Each pass reads one piece up to the next comma, and the last piece has none after it. A
  // trailing comma leaves an empty last piece, which fails to parse and rejects the whole text.
  while (true) {
    const std::size_t end = text.find(kSeparator, begin);
    auto value = ParseInteger(text.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin));
    if (!value) return std::nullopt;
    fields.push_back(*value);
    if (end == std::string_view::npos) break;
    begin = end + 1;
  }
  if (fields.size() != kSavedFieldCount) return std::nullopt;
  return From(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]);
}
