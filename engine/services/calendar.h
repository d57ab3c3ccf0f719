// Dates and times as plain seconds since 1970-01-01 00:00:00 in some frame (UTC, or a local
// frame that already has the UTC offset added), with the two fixed text forms the reminders
// use. Day and month names come from fixed English tables, never from the machine's locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sevens {

struct CivilTime {
  int year = 1970;
  int month = 1;  // 1-12
  int day = 1;    // 1-31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int weekday = 4;  // 0 Sunday ... 6 Saturday
};

CivilTime ToCivil(int64_t seconds);
// Nothing when a field is out of its range (February 30th, hour 24, ...).
std::optional<int64_t> FromCivil(int year, int month, int day, int hour, int minute, int second);

// "Monday, 15 June 2009 20:45:30".
std::string FormatLongDateTime(int64_t seconds);
// Exactly that form, with a weekday that fits the date.
std::optional<int64_t> ParseLongDateTime(std::string_view text);

// "06/15/2009 20:45:30" (month/day/year, 24-hour clock).
std::string FormatMonthDayYear(int64_t seconds);
// That form; one or two digits for month, day and hour are accepted.
std::optional<int64_t> ParseMonthDayYear(std::string_view text);

}  // namespace sevens
