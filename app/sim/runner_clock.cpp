/*
 * Builds the settable clock of a headless run and registers it with the engine's type registry,
 * where its properties and operations become what a script can read and call. The operations check
 * their argument before touching the clock and report a bad one through error, so a refused call
 * leaves the time as it was.
 */
#include "app/sim/runner_clock.h"

#include <chrono>
#include <cmath>

namespace sevens::sim {

using namespace std::chrono;

std::unique_ptr<SettableWallClock> MakeRunnerClock(const std::optional<IsoInstant>& start) {
  // The dereference relies on kRunnerClockStart being text that ParseIsoInstant accepts; keep it
  // so when changing the constant.
  const IsoInstant instant = start ? *start : *ParseIsoInstant(kRunnerClockStart);
  return std::make_unique<SettableWallClock>(instant.utc, instant.utcOffset);
}

void RegisterRunnerClock(Engine& engine) {
  auto* module = engine.Module<WallClockModule>();
  auto* clock = module ? dynamic_cast<SettableWallClock*>(&module->clock()) : nullptr;
  if (!clock) return;
  // The lambda keeps a bare pointer, so the module's clock has to outlive the registration.
  engine.types()
      .Register<SettableWallClock>("Clock")
      .Singleton([clock] { return clock; })
      .Property("now", [](SettableWallClock& c) { return FormatIsoInstant(c.NowUtc()); })
      .Property("local",
                [](SettableWallClock& c) { return FormatIsoInstant(c.NowUtc(), c.UtcOffset()); })
      .Property("unixTime",
                [](SettableWallClock& c) {
                  return duration<double>(c.NowUtc().time_since_epoch()).count();
                })
      .Property("utcOffsetMinutes",
                [](SettableWallClock& c) { return static_cast<int>(c.UtcOffset().count() / 60); })
      .Operation(
          "SetUtcOffset", 1,
          [](SettableWallClock& c, const std::vector<Value>& args, std::string& error) -> Value {
            const auto offset = reflect::AsNumber(args[0]);
            // Minutes must be whole and under a day: 120 is taken, 90.5 fails the floor test and
            // 1440 the size test.
            if (!offset || *offset != std::floor(*offset) || std::fabs(*offset) >= 24 * 60) {
              error = "expected whole minutes ahead of UTC, from -1439 to 1439";
              return {};
            }
            c.SetUtcOffset(minutes{static_cast<int>(*offset)});
            return {};
          })
      .Operation(
          "Set", 1,
          [](SettableWallClock& c, const std::vector<Value>& args, std::string& error) -> Value {
            const auto* text = std::get_if<std::string>(&args[0]);
            const auto instant = text ? ParseIsoInstant(*text) : std::nullopt;
            if (!instant) {
              error =
                  "expected an instant such as \"2027-03-30T10:00:00Z\" or "
                  "\"2027-03-30T12:00:00+02:00\"";
              return {};
            }
            // The offset in the text replaces the old one: 12:00 at +02:00 sets 10:00 UTC and an
            // offset of 120 minutes.
            c.Set(instant->utc);
            c.SetUtcOffset(instant->utcOffset);
            return {};
          })
      .Operation(
          "Advance", 1,
          [](SettableWallClock& c, const std::vector<Value>& args, std::string& error) -> Value {
            const auto seconds = reflect::AsNumber(args[0]);
            // More than any calendar rule of the game needs, and the clock's range holds
            // it from any instant Set accepts.
            if (!seconds || std::fabs(*seconds) > 10 * 366 * 86400.0) {
              error = "expected a number of seconds, at most ten years either way";
              return {};
            }
            c.Advance(*seconds);
            return {};
          });
}

}  // namespace sevens::sim
