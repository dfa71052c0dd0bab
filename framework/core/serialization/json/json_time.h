#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/clock.h"

// Date-times and time spans in the invariant forms the framework's JSON uses: a date-time is written
// sortable ("2024-03-05T07:08:09", no fraction, no zone), a time span in the constant form
// ("[-][d.]hh:mm:ss[.fffffff]", in ticks of 100 ns).
namespace Velmora::Serialization::Json::Time {

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

void WriteDateTime(const ::Engine::Clock::CalendarTime& time, std::string& out);
void WriteTimeSpan(Ticks span, std::string& out);

// The invariant culture's forms: "yyyy-MM-dd[(T| )HH:mm[:ss[.f...]]][Z|(+|-)hh:mm]" and
// "MM/dd/yyyy[ HH:mm[:ss]]". A time with a zone is turned into local time, as the runtime the game
// was written for read it. False when the text is none of these or names no real date and time.
bool ParseDateTime(std::string_view text, ::Engine::Clock::CalendarTime& time);
// Local calendar fields to a time point and back.
::Engine::Clock::WallTime ToWallTime(const ::Engine::Clock::CalendarTime& local);

// "[-]d" (whole days) or "[-][d.]hh:mm[:ss[.fffffff]]" or "[-]d:hh:mm:ss[.fffffff]", with white
// space around.
bool ParseTimeSpan(std::string_view text, Ticks& span);

}  // namespace Velmora::Serialization::Json::Time
