#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/clock.h"

// A local wall-clock date and time to the second, with no zone: what the saved counters keep.
struct DateTime {
  int year = 1;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;

  // The fields as given when they name a real calendar second, else none.
  static std::optional<DateTime> From(int year, int month, int day, int hour, int minute, int second);
  // The local calendar fields of a wall-clock time point; the fraction of a second is dropped.
  static DateTime FromWallTime(::Engine::Clock::WallTime time);
  // The current local date and time (through the engine's clock, so tests can set it).
  static DateTime Now();

  // 1 for 1 January, up to 366.
  int DayOfYear() const;
  // The time point of these local fields.
  ::Engine::Clock::WallTime ToWallTime() const;

  // "year,month,day,hour,minute,second", plain decimal integers without padding.
  std::string ToSavedText() const;
  // The saved form back; none when it is not six integers forming a real date and time.
  static std::optional<DateTime> FromSavedText(std::string_view text);

  friend auto operator<=>(const DateTime&, const DateTime&) = default;
};

// The time the game treats as the server's; no server is asked, it is the device's local time.
class ServerTime {
 public:
  static DateTime Time() { return DateTime::Now(); }
};
