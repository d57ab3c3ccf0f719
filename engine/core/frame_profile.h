// Where a frame's time goes: each pass of the frame, each component class and each module, summed
// over the frames a caller keeps. An engine measures only while one is attached to it
// (Engine::setProfile), so a frame costs nothing extra otherwise. The clock's own cost is measured
// once and taken off every interval, so that classes called hundreds of times a frame are not
// overcharged for being timed.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace sevens {

// The passes of Engine::Frame, in their order.
enum class FramePass : uint8_t {
  kBeginFrame,
  kFixedUpdate,
  kFixedStep,
  kStart,
  kUpdate,
  kModuleUpdate,
  kRoutines,
  kTimedCalls,
  kLateUpdate,
  kLateFrame,
  kDestroy,
  kSceneLoad,
  kGui,
  kEndFrame,
};
inline constexpr int kFramePasses = static_cast<int>(FramePass::kEndFrame) + 1;

// "Update", "modules' BeginFrame", ...
std::string_view FramePassName(FramePass pass);

class FrameProfile {
 public:
  using Clock = std::chrono::steady_clock;
  // A reading of the clock and how many readings came before it.
  struct Mark {
    Clock::time_point at;
    uint64_t index;
  };
  struct Share {
    std::string name;
    double seconds = 0;
    // Of the kept frames' own time.
    double share = 0;
  };
  struct Summary {
    int64_t frames = 0;
    double frameSeconds = 0;
    // Every pass, in frame order.
    std::vector<Share> passes;
    // Costliest first.
    std::vector<Share> components;
    std::vector<Share> modules;
  };

  // What the profile reads the time from: the steady clock, or a test's own.
  using TimeSource = Clock::time_point (*)();

  explicit FrameProfile(TimeSource now = &Clock::now);

  // The engine's side: a frame begins (an unkept frame before it is dropped), intervals are
  // charged to a pass, a component class or a module, and the frame ends. The engine also drops
  // the frame when it stops measuring, so no later KeepFrame counts it.
  void BeginFrame() { DropFrame(); }
  void DropFrame();
  Mark Read() { return {now_(), reads_++}; }
  void AddPass(FramePass pass, Mark from, Mark to);
  void AddComponent(uint32_t classIndex, std::string_view typeName, Mark from, Mark to);
  void AddModule(std::type_index module, Mark from, Mark to);
  void EndFrame(Mark from, Mark to);

  // The caller's side: counts the frame that ended last in the summary.
  void KeepFrame();
  Summary Summarize() const;
  // The cost of one reading of the clock, in seconds.
  double clockCost() const { return clockCost_; }

 private:
  struct Tally {
    std::array<double, kFramePasses> passes{};
    // By component class index; the name is empty for a class not seen.
    std::vector<std::pair<std::string_view, double>> components;
    std::vector<std::pair<std::type_index, double>> modules;
    double frame = 0;

    void Add(const Tally& other);
    void Clear();
  };

  double Seconds(Mark from, Mark to) const;

  TimeSource now_;
  double clockCost_ = 0;
  uint64_t reads_ = 0;
  Tally frame_, kept_;
  bool frameEnded_ = false;
  int64_t frames_ = 0;
};

}  // namespace sevens
