/*
 * Checks the reading and writing of ISO instants, then the clock module that gives the game its
 * date. An instant carries a UTC time together with the offset it was written in, so equal moments
 * compare equal while their local form can still be restored. The module is tested with a clock
 * the test can set, which moves along with the engine's frames, and with the default system clock.
 */
#include "engine/services/wall_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/runtime/runtime.h"

namespace sevens {
namespace {

using namespace std::chrono;

TEST(IsoInstantTest, ReadsInstantsWithTheirZoneAndRefusesAnythingElse) {
  struct Case {
    std::string text;
    long long unixSeconds;  // ignored when refused
    int offsetMinutes;
    bool ok;
  };
  // The second to fourth rows are one moment in three zones: 05:30 at -04:30 is 10:00 UTC, with an
  // offset of -(4 * 60 + 30) = -270 minutes. 2027 is not a leap year, so its 29 February is
  // refused, while that of 2028 is read.
  const std::vector<Case> cases = {
      {"1970-01-01T00:00:00Z", 0, 0, true},
      {"2027-03-30T10:00:00Z", 1806400800, 0, true},
      {"2027-03-30T12:00:00+02:00", 1806400800, 120, true},
      {"2027-03-30T05:30:00-04:30", 1806400800, -270, true},
      // Local midnight east of Greenwich is still the previous day in UTC.
      {"2028-03-01T00:30:00+01:00", 1835479800, 60, true},
      {"2028-02-29T23:59:59Z", 1835481599, 0, true},
      {"2027-02-29T10:00:00Z", 0, 0, false},
      {"2027-13-01T10:00:00Z", 0, 0, false},
      {"2027-03-30T24:00:00Z", 0, 0, false},
      {"2027-03-30T10:60:00Z", 0, 0, false},
      {"2027-03-30T10:00:60Z", 0, 0, false},
      {"2027-03-30T10:00:00", 0, 0, false},
      {"2027-03-30 10:00:00Z", 0, 0, false},
      {"2027-03-30T10:00:00+2:00", 0, 0, false},
      {"2027-03-30T10:00:00+24:00", 0, 0, false},
      {"2027-03-30T10:00:00Zjunk", 0, 0, false},
      {"2027-03-30T10:00:00.Z", 0, 0, false},
      {"1800-01-01T00:00:00Z", 0, 0, false},
      {"2500-01-01T00:00:00Z", 0, 0, false},
      {"", 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto instant = ParseIsoInstant(c.text);
    ASSERT_EQ(instant.has_value(), c.ok);
    // A refused text leaves the optional empty, so the checks below must not touch it.
    if (!c.ok) continue;
    EXPECT_EQ(duration_cast<seconds>(instant->utc.time_since_epoch()).count(), c.unixSeconds);
    EXPECT_EQ(instant->utcOffset, minutes{c.offsetMinutes});
  }
  const auto fractional = ParseIsoInstant("2027-03-30T10:00:00.25Z");
  ASSERT_TRUE(fractional);
  // The fraction is a decimal part of a second, so .25 means 250 ms and not 25.
  EXPECT_EQ(duration_cast<milliseconds>(fractional->utc.time_since_epoch()).count(), 1806400800250);
}

TEST(IsoInstantTest, WritesWhatItReads) {
  // Fractions are written with three digits, so .250 comes back unchanged where .25 would not.
  for (const std::string text : {"2027-03-30T10:00:00Z", "2027-03-30T12:00:00+02:00",
                                 "2027-03-30T05:30:00-04:30", "2027-03-30T10:00:00.250Z"}) {
    SCOPED_TRACE(text);
    const auto instant = ParseIsoInstant(text);
    ASSERT_TRUE(instant);
    EXPECT_EQ(FormatIsoInstant(instant->utc, instant->utcOffset), text);
  }
  const auto instant = ParseIsoInstant("2027-03-30T12:00:00+02:00");
  // Without an offset the instant is written in UTC.
  EXPECT_EQ(FormatIsoInstant(instant->utc), "2027-03-30T10:00:00Z");
}

TEST(WallClockModuleTest, ASettableClockMovesWithTheFramesUnscaledTimeAndWhenTold) {
  Engine engine;
  RuntimeOptions options;
  const auto start = *ParseIsoInstant("2027-03-30T23:59:00+02:00");
  // The clock is handed over before the modules are installed, because the options are moved into
  // that call.
  options.wallClock = std::make_unique<SettableWallClock>(start.utc, start.utcOffset);
  InstallEngineModules(engine, std::move(options));
  auto& clock = *engine.Module<WallClockModule>();

  engine.time().timeScale = 0;  // a paused game: the day goes on all the same
  // 600 frames of 1/60 s make ten seconds, taking 21:59:00 UTC to 21:59:10.
  for (int i = 0; i < 600; ++i) engine.Frame(1.0f / 60);
  EXPECT_EQ(FormatIsoInstant(clock.NowUtc()), "2027-03-30T21:59:10Z");
  // The local time is already shifted by two hours and is formatted without an offset, so the Z
  // here does not mean UTC.
  EXPECT_EQ(FormatIsoInstant(clock.NowLocal()), "2027-03-30T23:59:10Z");

  auto& settable = dynamic_cast<SettableWallClock&>(clock.clock());
  // 72000 s are 20 hours, which carry 23:59:10 local time over midnight to 19:59:10 on the next
  // day.
  settable.Advance(72000);
  EXPECT_EQ(FormatIsoInstant(clock.NowUtc(), clock.UtcOffset()), "2027-03-31T19:59:10+02:00");
  // Set replaces the time outright, and the next frame counts on from there: half a second gives
  // .500.
  settable.Set(ParseIsoInstant("2030-01-01T00:00:00Z")->utc);
  engine.Frame(0.5f);
  EXPECT_EQ(FormatIsoInstant(clock.NowUtc()), "2030-01-01T00:00:00.500Z");
}

TEST(WallClockModuleTest, TheDesktopReadsTheSystemClock) {
  Engine engine;
  InstallEngineModules(engine, {});
  // The reading is held between two direct readings of the system clock, so no tolerance is
  // needed. No frame runs, so the time must be right straight after installation.
  const auto before = system_clock::now();
  const auto now = engine.Module<WallClockModule>()->NowUtc();
  EXPECT_LE(before, now);
  EXPECT_LE(now, system_clock::now());
}

}  // namespace
}  // namespace sevens
