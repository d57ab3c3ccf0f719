// The date and time of day, for the game's few calendar rules (reminder notifications, dates in
// the ad log). Game code reads them only through the engine's WallClockModule, never from the
// system: the desktop plays on the system clock, the headless runner on a settable one that
// scripts put at an instant and move on, so a run of a script is the same whatever the date.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/engine.h"

namespace sevens {

using WallTime = std::chrono::system_clock::time_point;

class WallClock {
 public:
  virtual ~WallClock() = default;
  // The current instant (a system_clock time point is UTC).
  virtual WallTime NowUtc() const = 0;
  // How far the local time is ahead of UTC now (negative west of Greenwich).
  virtual std::chrono::seconds UtcOffset() const = 0;
  // Called once a frame with the frame's unscaled duration.
  virtual void FrameElapsed(double) {}
};

// The machine's clock and time zone.
class SystemWallClock : public WallClock {
 public:
  WallTime NowUtc() const override;
  std::chrono::seconds UtcOffset() const override;
};

// A clock that stands at a given instant and moves only with the frames' unscaled time and when
// told to: the same frames from the same instant read the same times.
class SettableWallClock : public WallClock {
 public:
  explicit SettableWallClock(WallTime start, std::chrono::seconds utcOffset = {})
      : now_(start), utcOffset_(utcOffset) {}

  WallTime NowUtc() const override { return now_; }
  std::chrono::seconds UtcOffset() const override { return utcOffset_; }
  void FrameElapsed(double seconds) override { Advance(seconds); }

  void Set(WallTime instant) { now_ = instant; }
  void SetUtcOffset(std::chrono::seconds offset) { utcOffset_ = offset; }
  // Moves the clock by `seconds`, backwards when negative.
  void Advance(double seconds);

 private:
  WallTime now_;
  std::chrono::seconds utcOffset_;
};

// An instant written as ISO 8601 with its zone: the local offset it was written in.
struct IsoInstant {
  WallTime utc;
  std::chrono::seconds utcOffset{0};
};

// Reads "2027-03-30T10:00:00Z", "2027-03-30T12:00:00+02:00" or with fractional seconds
// ("...T10:00:00.250Z"); nothing for anything else, out-of-range fields included.
std::optional<IsoInstant> ParseIsoInstant(std::string_view text);
// "2027-03-30T10:00:00Z" in UTC, or with the offset ("2027-03-30T12:00:00+02:00"); milliseconds
// are written only when there are any.
std::string FormatIsoInstant(WallTime instant, std::chrono::seconds utcOffset = {});

// The clock as an engine module; the system clock unless another is given.
class WallClockModule : public EngineModule {
 public:
  explicit WallClockModule(std::unique_ptr<WallClock> clock = nullptr);

  WallClock& clock() { return *clock_; }
  WallTime NowUtc() const { return clock_->NowUtc(); }
  std::chrono::seconds UtcOffset() const { return clock_->UtcOffset(); }
  // Now on the local clock, as a time point whose "UTC" reading is the local date and time.
  WallTime NowLocal() const { return clock_->NowUtc() + clock_->UtcOffset(); }

  void BeginFrame(Engine& engine) override;

 private:
  std::unique_ptr<WallClock> clock_;
  double lastUnscaledTime_ = 0;
};

}  // namespace sevens
