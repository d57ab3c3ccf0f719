/*
 * Converts between seconds since 1970 and calendar fields, and writes and reads two text forms of
 * them, with no time zone applied. The parsers eat their text from the front: each Take helper
 * removes what it matched, and the first mismatch ends the parse with no value. The fields then go
 * through FromCivil, which holds the range checks, so a well-formed text with an impossible date
 * is refused too.
 */
#include "engine/services/calendar.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace sevens {
namespace {

constexpr std::array<std::string_view, 7> kWeekdays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 12> kMonths = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

constexpr int64_t kSecondsPerDay = 86400;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the year's end.
  y -= m <= 2;
  // Division truncates toward zero, so negative years are shifted first to round down: year -1
  // gives era -1, not 0.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Day of the March-based year, with March as month 0. For 1970-01-01 the year is 1969, January
  // is month 10 and this gives 306; the final sum is then 584388 + 135080 - 719468 = 0.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must be 1 to 12, since it indexes the table directly.
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Reads an unsigned decimal of minDigits..maxDigits digits at the front of `text`.
bool TakeNumber(std::string_view& text, int minDigits, int maxDigits, int& value) {
  // At most maxDigits are taken, and a digit beyond them stays in the text, where the caller's
  // next literal fails on it. The callers ask for four digits at most, which always fit an int. On
  // failure the text is left as it was.
  std::size_t n = 0;
  while (n < text.size() && n < static_cast<std::size_t>(maxDigits) && text[n] >= '0' &&
         text[n] <= '9') {
    ++n;
  }
  if (n < static_cast<std::size_t>(minDigits)) return false;
  std::from_chars(text.data(), text.data() + n, value);
  text.remove_prefix(n);
  return true;
}

bool TakeLiteral(std::string_view& text, std::string_view literal) {
  // substr shortens itself at the end of the text, so a text that is too short simply compares
  // unequal.
  if (text.substr(0, literal.size()) != literal) return false;
  text.remove_prefix(literal.size());
  return true;
}

// Finds which of `names` starts `text`, and takes it.
int TakeName(std::string_view& text, const auto& names) {
  // Case matters. No weekday or month is the start of another, so the order of the names cannot
  // change the match.
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (TakeLiteral(text, names[i])) return static_cast<int>(i);
  }
  return -1;
}

bool TakeTime(std::string_view& text, int hourDigitsMin, int& h, int& mi, int& s) {
  return TakeNumber(text, hourDigitsMin, 2, h) && TakeLiteral(text, ":") &&
         TakeNumber(text, 2, 2, mi) && TakeLiteral(text, ":") && TakeNumber(text, 2, 2, s);
}

}  // namespace

CivilTime ToCivil(int64_t seconds) {
  int64_t days = seconds / kSecondsPerDay;
  int64_t rest = seconds % kSecondsPerDay;
  // Times before 1970 leave a negative remainder. For -1 second it becomes 86399 and the day
  // becomes -1, which is 1969-12-31 23:59:59.
  if (rest < 0) {
    rest += kSecondsPerDay;
    --days;
  }
  // H. Hinnant's civil_from_days.
  const int64_t z = days + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  CivilTime t;
  t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // Undoes the March-based year: January and February go back to the next calendar year.
  t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2));
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  // Adding 11 keeps the sum positive for days before 1970: day 0 gives 4, and day -1 gives 10 % 7
  // = 3, Wednesday.
  t.weekday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  return t;
}

std::optional<int64_t> FromCivil(int year, int month, int day, int hour, int minute, int second) {
  // The month is tested before the day because DaysInMonth relies on it. Second 60 is refused, so
  // leap seconds have no value here.
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 ||
      hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
    return std::nullopt;
  }
  return DaysFromCivil(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

// Second 0 gives "Thursday, 01 January 1970 00:00:00".
std::string FormatLongDateTime(int64_t seconds) {
  const CivilTime t = ToCivil(seconds);
  char clock[32];
  std::snprintf(clock, sizeof clock, ", %02d ", t.day);
  std::string text(kWeekdays[t.weekday]);
  text += clock;
  text += kMonths[t.month - 1];
  std::snprintf(clock, sizeof clock, " %04d %02d:%02d:%02d", t.year, t.hour, t.minute, t.second);
  return text + clock;
}

std::optional<int64_t> ParseLongDateTime(std::string_view text) {
  int day = 0, year = 0, h = 0, mi = 0, s = 0;
  const int weekday = TakeName(text, kWeekdays);
  if (weekday < 0 || !TakeLiteral(text, ", ") || !TakeNumber(text, 2, 2, day) ||
      !TakeLiteral(text, " ")) {
    return std::nullopt;
  }
  const int month = TakeName(text, kMonths);
  // The final empty test refuses anything after the seconds.
  if (month < 0 || !TakeLiteral(text, " ") || !TakeNumber(text, 4, 4, year) ||
      !TakeLiteral(text, " ") || !TakeTime(text, 2, h, mi, s) || !text.empty()) {
    return std::nullopt;
  }
  const std::optional<int64_t> seconds = FromCivil(year, month + 1, day, h, mi, s);
  // The weekday must agree with the date: "Friday, 01 January 1970 00:00:00" is refused because
  // that day was a Thursday.
  if (!seconds || ToCivil(*seconds).weekday != weekday) return std::nullopt;
  return seconds;
}

std::string FormatMonthDayYear(int64_t seconds) {
  const CivilTime t = ToCivil(seconds);
  char text[40];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", t.month, t.day, t.year, t.hour,
                t.minute, t.second);
  return text;
}

// Looser than what FormatMonthDayYear writes: month, day and hour may have one digit, so "1/2/2024
// 3:04:05" is 2 January. Minutes and seconds need two.
std::optional<int64_t> ParseMonthDayYear(std::string_view text) {
  int month = 0, day = 0, year = 0, h = 0, mi = 0, s = 0;
  if (!TakeNumber(text, 1, 2, month) || !TakeLiteral(text, "/") || !TakeNumber(text, 1, 2, day) ||
      !TakeLiteral(text, "/") || !TakeNumber(text, 4, 4, year) || !TakeLiteral(text, " ") ||
      !TakeTime(text, 1, h, mi, s) || !text.empty()) {
    return std::nullopt;
  }
  return FromCivil(year, month, day, h, mi, s);
}

}  // namespace sevens
