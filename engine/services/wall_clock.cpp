/*
 * Supplies wall clock readings and converts instants to and from ISO text. Parsing walks the text
 * with one shared position, checks the ranges once every field is read, then subtracts the zone
 * offset to get UTC; formatting adds the offset back before splitting the date and time.
 * WallClockModule passes each frame's elapsed time to its clock, which moves a settable clock and
 * leaves the system clock unaffected.
 */
#include "engine/services/wall_clock.h"

#include <cmath>
#include <ctime>

namespace sevens {
namespace {

using namespace std::chrono;

// The years a system_clock time point holds with room to spare (nanoseconds reach 1678-2262).
constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2199;

// Reads exactly `count` decimal digits at `at`, moving past them.
std::optional<int> Digits(std::string_view text, std::size_t& at, std::size_t count) {
  // On failure `at` stays where it was, since it moves only after all the digits are read. The
  // callers ask for at most four digits, so the value cannot overflow.
  if (at + count > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const char c = text[at + i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  at += count;
  return value;
}

// Moves past the character only on a match, so a caller can try 'Z' and then still look for a sign
// at the same place.
bool Expect(std::string_view text, std::size_t& at, char c) {
  if (at >= text.size() || text[at] != c) return false;
  ++at;
  return true;
}

// Holds for 0 to 99 only: 7 gives "07", while 100 would give a character past '9'.
std::string TwoDigits(long long value) {
  return std::string{static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

}  // namespace

WallTime SystemWallClock::NowUtc() const { return system_clock::now(); }

// The offset is the one in force at this moment, so it changes with daylight saving time. If the
// local time cannot be worked out, the zone counts as UTC.
seconds SystemWallClock::UtcOffset() const {
  const std::time_t now = system_clock::to_time_t(system_clock::now());
  std::tm local{};
  if (!localtime_r(&now, &local)) return seconds{0};
  return seconds{local.tm_gmtoff};
}

void SettableWallClock::Advance(double seconds) {
  // The parameter hides the chrono type `seconds`, hence duration<double>. The cast drops whatever
  // is finer than one tick of the system clock.
  now_ += duration_cast<system_clock::duration>(duration<double>(seconds));
}

std::optional<IsoInstant> ParseIsoInstant(std::string_view text) {
  std::size_t at = 0;
  const auto year = Digits(text, at, 4);
  if (!year || !Expect(text, at, '-')) return std::nullopt;
  const auto month = Digits(text, at, 2);
  if (!month || !Expect(text, at, '-')) return std::nullopt;
  const auto day = Digits(text, at, 2);
  if (!day || !Expect(text, at, 'T')) return std::nullopt;
  const auto hour = Digits(text, at, 2);
  if (!hour || !Expect(text, at, ':')) return std::nullopt;
  const auto minute = Digits(text, at, 2);
  if (!minute || !Expect(text, at, ':')) return std::nullopt;
  const auto second = Digits(text, at, 2);
  if (!second) return std::nullopt;

  nanoseconds fraction{0};
  if (at < text.size() && text[at] == '.') {
    ++at;
    // Each digit is worth a tenth of the one before, starting at 100,000,000 ns: ".25" adds
    // 200,000,000 and 50,000,000, which is 250 ms.
    long long scale = 100'000'000;
    const std::size_t first = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
      // Nine digits reach single nanoseconds; a tenth is refused rather than silently dropped.
      if (at - first >= 9) return std::nullopt;
      fraction += nanoseconds{(text[at] - '0') * scale};
      scale /= 10;
      ++at;
    }
    if (at == first) return std::nullopt;
  }

  seconds offset{0};
  if (Expect(text, at, 'Z')) {
  } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    const int sign = text[at++] == '-' ? -1 : 1;
    const auto offsetHours = Digits(text, at, 2);
    if (!offsetHours || !Expect(text, at, ':')) return std::nullopt;
    const auto offsetMinutes = Digits(text, at, 2);
    if (!offsetMinutes || *offsetHours > 23 || *offsetMinutes > 59) return std::nullopt;
    // The sign applies to hours and minutes together: "-03:30" is -(180 + 30) minutes, or -12,600
    // seconds.
    offset = sign * (hours{*offsetHours} + minutes{*offsetMinutes});
  } else {
    return std::nullopt;
  }
  if (at != text.size()) return std::nullopt;

  // The chrono names are written in full because the local variables `year`, `month` and `day`
  // hide them. An impossible date such as 30 February can be built here and is caught by ok()
  // below.
  const year_month_day date{std::chrono::year{*year}, std::chrono::month(*month),
                            std::chrono::day(*day)};
  // Must come before the sum below, which is in nanoseconds and could overflow for a distant year.
  // A leap second written as 60 is refused.
  if (*year < kFirstYear || *year > kLastYear || !date.ok() || *hour > 23 || *minute > 59 ||
      *second > 59) {
    return std::nullopt;
  }
  const auto local = sys_days{date} + hours{*hour} + minutes{*minute} + seconds{*second} + fraction;
  // Local time is UTC plus the offset, so 12:00 at +02:00 becomes 10:00 UTC. The offset is kept so
  // that the instant can be written back in its own zone.
  return IsoInstant{time_point_cast<system_clock::duration>(local - offset), offset};
}

std::string FormatIsoInstant(WallTime instant, seconds utcOffset) {
  const auto local = time_point_cast<milliseconds>(instant + utcOffset);
  // Rounds down, not towards zero, so the time left over is never negative: one millisecond before
  // 1970 is 23:59:59.999 on the day before.
  const auto day = floor<days>(local);
  const year_month_day date{day};
  const hh_mm_ss time{local - day};
  std::string text = std::to_string(static_cast<int>(date.year())) + "-" +
                     TwoDigits(static_cast<unsigned>(date.month())) + "-" +
                     TwoDigits(static_cast<unsigned>(date.day())) + "T" +
                     TwoDigits(time.hours().count()) + ":" + TwoDigits(time.minutes().count()) +
                     ":" + TwoDigits(time.seconds().count());
  if (const auto ms = time.subseconds().count(); ms != 0) {
    // Adding 1000 and cutting the first digit keeps the leading zeros: 5 ms gives "1005", then
    // "005".
    text += "." + std::to_string(1000 + ms).substr(1);
  }
  if (utcOffset == seconds{0}) return text + "Z";
  // The sign is taken off first so that it is written once: -12,600 seconds is 210 minutes, giving
  // "-03:30".
  const auto magnitude = duration_cast<minutes>(utcOffset < seconds{0} ? -utcOffset : utcOffset);
  return text + (utcOffset < seconds{0} ? "-" : "+") + TwoDigits(magnitude.count() / 60) + ":" +
         TwoDigits(magnitude.count() % 60);
}

// A null clock is replaced here, so the module's other methods use `clock_` without checking it.
WallClockModule::WallClockModule(std::unique_ptr<WallClock> clock)
    : clock_(clock ? std::move(clock) : std::make_unique<SystemWallClock>()) {}

void WallClockModule::BeginFrame(Engine& engine) {
  // From the accumulated time rather than the frame's float duration, so long runs do not drift.
  const double now = engine.time().unscaledTime;
  // The last time starts at zero, so the first call passes on all the time the engine has counted
  // until then.
  clock_->FrameElapsed(now - lastUnscaledTime_);
  lastUnscaledTime_ = now;
}

}  // namespace sevens
