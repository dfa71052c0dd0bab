/*
 * Fills the build information node and turns its date text back into a calendar time on demand.
 * UpdateBuildInfo keeps the date as text and clears the read flag; DateTime then parses that text
 * once and keeps the outcome, failure included. Text assigned directly to dateTimeText after a
 * read goes unnoticed until the flag is cleared.
 */
#include "framework/core/build_info/build_info_config_node.h"

#include <charconv>
#include <cstdio>

#include "framework/core/log/log.h"

namespace Velmora {

namespace {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Reads one to `maxDigits` digits and then expects `separator` (or the end when it is '\0').
bool ReadField(std::string_view& text, int maxDigits, char separator, int& value) {
  std::size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  // A longer run is refused, not split: with a limit of 2, "123/" fails. The small limits used
  // here also keep from_chars within int, so its result needs no check.
  if (digits == 0 || digits > static_cast<std::size_t>(maxDigits)) return false;
  std::from_chars(text.data(), text.data() + digits, value);
  text.remove_prefix(digits);
  if (separator == '\0') return text.empty();
  if (text.empty() || text.front() != separator) return false;
  text.remove_prefix(1);
  return true;
}

}  // namespace

void BuildInfoConfigNode::UpdateBuildInfo(std::string_view productName, std::string_view buildVersion,
                                          std::int32_t buildNumber, std::string_view buildDateText,
                                          const DateTimeValue& buildDateTime) {
  version = std::string(buildVersion);
  build = buildNumber;
  dateTimeText = FormatInvariant(buildDateTime);
  infoString = std::string(productName) + " (" + std::string(buildVersion) + " build:" + std::to_string(buildNumber) +
               " (" + std::string(buildDateText) + "))";
  dateTimeRead_ = false;
}

const std::optional<BuildInfoConfigNode::DateTimeValue>& BuildInfoConfigNode::DateTime() {
  if (!dateTimeRead_) {
    // Set before parsing, so unreadable text is warned about once and not on every call.
    dateTimeRead_ = true;
    dateTime_ = ParseInvariant(dateTimeText);
    if (!dateTime_ && !dateTimeText.empty()) {
      Log::Warning("BuildInfo: the build date '" + dateTimeText + "' is not a date in the invariant form MM/dd/yyyy HH:mm:ss");
    }
  }
  return dateTime_;
}

std::string BuildInfoConfigNode::FormatInvariant(const DateTimeValue& time) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", time.month, time.day, time.year, time.hour,
                time.minute, time.second);
  return text;
}

std::optional<BuildInfoConfigNode::DateTimeValue> BuildInfoConfigNode::ParseInvariant(std::string_view text) {
  DateTimeValue time{};
  std::size_t space = text.find(' ');
  // Without a space, substr takes the whole text and the clock part below is skipped.
  std::string_view date = text.substr(0, space);
  if (!ReadField(date, 2, '/', time.month) || !ReadField(date, 2, '/', time.day) || !ReadField(date, 4, '\0', time.year)) {
    return std::nullopt;
  }
  if (space != std::string_view::npos) {
    std::string_view clock = text.substr(space + 1);
    // In "7:05:09" the first and last colons are at 1 and 4, so seconds follow; in "7:05" both are
    // at 1.
    bool withSeconds = clock.find(':') != clock.rfind(':');
    if (!ReadField(clock, 2, ':', time.hour)) return std::nullopt;
    if (withSeconds ? !(ReadField(clock, 2, ':', time.minute) && ReadField(clock, 2, '\0', time.second))
                    : !ReadField(clock, 2, '\0', time.minute)) {
      return std::nullopt;
    }
  }
  // The month range must be tested before DaysInMonth, which indexes its table with month - 1.
  // 02/29/2024 passes, while 02/29/2023 exceeds 28 days and is refused.
  if (time.year < 1 || time.month < 1 || time.month > 12 || time.day < 1 || time.day > DaysInMonth(time.year, time.month) ||
      time.hour > 23 || time.minute > 59 || time.second > 59) {
    return std::nullopt;
  }
  return time;
}

}  // namespace Velmora
