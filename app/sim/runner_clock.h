// The wall clock of headless runs: a settable clock that starts at a fixed instant (or the one
// given with --clock) and moves with the frames, so that a script reads the same dates on every
// run. Scripts reach it as "Clock": Clock.now, Clock.local, Clock.unixTime,
// Clock.utcOffsetMinutes, call Clock.Set ISO-8601, call Clock.Advance SECONDS.
#pragma once

#include <memory>
#include <optional>

#include "engine/core/engine.h"
#include "engine/services/wall_clock.h"

namespace sevens::sim {

// Where the runner's clock stands when no --clock is given.
inline constexpr char kRunnerClockStart[] = "2026-07-01T12:00:00Z";

// The clock a headless run plays on, at `start` (its instant and UTC offset) or the default.
std::unique_ptr<SettableWallClock> MakeRunnerClock(const std::optional<IsoInstant>& start);

// Makes the engine's settable clock reachable from scripts as "Clock". Does nothing when the
// engine plays on another clock.
void RegisterRunnerClock(Engine& engine);

}  // namespace sevens::sim
