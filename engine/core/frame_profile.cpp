/*
 * Accumulates timed intervals in a tally for the current frame and merges it into a running tally
 * once the caller keeps the frame. Intervals run between numbered clock readings, so the readings
 * taken inside one can be counted and deducted. The order is BeginFrame, the Add calls, EndFrame,
 * then KeepFrame before the next BeginFrame, which discards whatever was not kept. Summarize turns
 * the running tally into named shares and leaves it unchanged.
 */
#include "engine/core/frame_profile.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace sevens {
namespace {

// Indexed by the value of FramePass, so the order must match the enum. A missing entry would still
// compile and give an empty name.
constexpr std::array<std::string_view, kFramePasses> kPassNames = {"modules' BeginFrame",
                                                                   "FixedUpdate",
                                                                   "modules' FixedStep",
                                                                   "Start",
                                                                   "Update",
                                                                   "modules' Update",
                                                                   "routines",
                                                                   "timed calls",
                                                                   "LateUpdate",
                                                                   "modules' LateFrame",
                                                                   "destruction",
                                                                   "scene loads",
                                                                   "OnGUI",
                                                                   "modules' EndFrame"};

// The readings back to back that the clock's cost is taken from: their median, so a reading the
// scheduler interrupted does not count.
constexpr int kCalibrationRounds = 64;
constexpr int kCalibrationReads = 256;

double MeasureClockCost(FrameProfile::TimeSource now) {
  std::vector<double> rounds;
  for (int r = 0; r < kCalibrationRounds; ++r) {
    const auto start = now();
    // With the closing read this makes 256 readings after `start`, the same count that Seconds
    // deducts for an index difference of 256; hence the division by kCalibrationReads.
    for (int i = 0; i < kCalibrationReads - 1; ++i) (void)now();
    const auto end = now();
    rounds.push_back(std::chrono::duration<double>(end - start).count() / kCalibrationReads);
  }
  // Only the element at index 32 has to be in its sorted place, so a full sort is not needed.
  std::nth_element(rounds.begin(), rounds.begin() + kCalibrationRounds / 2, rounds.end());
  return rounds[kCalibrationRounds / 2];
}

// "sevens::PhysicsWorld" → "PhysicsWorld".
std::string ModuleName(std::type_index type) {
  int status = 0;
  // The demangler allocates its result with malloc, so it is released with free; on failure the
  // raw type name is used.
  std::unique_ptr<char, void (*)(void*)> plain(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && plain ? plain.get() : type.name();
  const size_t scope = name.rfind("::");
  return scope == std::string::npos ? name : name.substr(scope + 2);
}

// Stable, so entries of equal cost keep the order in which they were tallied.
void SortCostliestFirst(std::vector<FrameProfile::Share>& shares) {
  std::stable_sort(shares.begin(), shares.end(),
                   [](const auto& a, const auto& b) { return a.seconds > b.seconds; });
}

}  // namespace

std::string_view FramePassName(FramePass pass) { return kPassNames[static_cast<size_t>(pass)]; }

// Calibration calls the time source directly, not through Read, so `reads_` still starts at 0. A
// test's own source is called 64 * 257 times here.
FrameProfile::FrameProfile(TimeSource now) : now_(now), clockCost_(MeasureClockCost(now)) {}

double FrameProfile::Seconds(Mark from, Mark to) const {
  // Every reading after `from` up to and including `to` was paid for inside the interval.
  const double raw = std::chrono::duration<double>(to.at - from.at).count();
  // Marks with indices 5 and 8 have three readings to pay for. The cost is a median, so a very
  // short interval could come out negative; it counts as 0.
  return std::max(0.0, raw - static_cast<double>(to.index - from.index) * clockCost_);
}

void FrameProfile::DropFrame() {
  frame_.Clear();
  frameEnded_ = false;
}

void FrameProfile::AddPass(FramePass pass, Mark from, Mark to) {
  frame_.passes[static_cast<size_t>(pass)] += Seconds(from, to);
}

void FrameProfile::AddComponent(uint32_t classIndex, std::string_view typeName, Mark from,
                                Mark to) {
  // Classes can report in any order, so the gap up to a new index is filled with nameless entries,
  // which Add and Summarize skip.
  if (classIndex >= frame_.components.size()) frame_.components.resize(classIndex + 1);
  auto& [name, seconds] = frame_.components[classIndex];
  // Stores a view, not a copy: the text must outlive both tallies, since Summarize reads it later.
  name = typeName;
  seconds += Seconds(from, to);
}

void FrameProfile::AddModule(std::type_index module, Mark from, Mark to) {
  for (auto& [type, seconds] : frame_.modules) {
    if (type == module) {
      seconds += Seconds(from, to);
      return;
    }
  }
  frame_.modules.emplace_back(module, Seconds(from, to));
}

void FrameProfile::EndFrame(Mark from, Mark to) {
  frame_.frame = Seconds(from, to);
  frameEnded_ = true;
}

void FrameProfile::KeepFrame() {
  // Dropping the frame below resets this flag, so a second call for the same frame adds nothing.
  if (!frameEnded_) return;
  kept_.Add(frame_);
  ++frames_;
  DropFrame();
}

FrameProfile::Summary FrameProfile::Summarize() const {
  Summary s;
  s.frames = frames_;
  s.frameSeconds = kept_.frame;
  // With no time kept, dividing by 1 avoids a division by zero. Otherwise 2 seconds out of 8 give
  // a share of 0.25.
  const double total = kept_.frame > 0 ? kept_.frame : 1;
  for (int p = 0; p < kFramePasses; ++p) {
    const double seconds = kept_.passes[static_cast<size_t>(p)];
    s.passes.push_back(
        {std::string(FramePassName(static_cast<FramePass>(p))), seconds, seconds / total});
  }
  for (const auto& [name, seconds] : kept_.components) {
    if (!name.empty()) s.components.push_back({std::string(name), seconds, seconds / total});
  }
  for (const auto& [type, seconds] : kept_.modules) {
    s.modules.push_back({ModuleName(type), seconds, seconds / total});
  }
  SortCostliestFirst(s.components);
  SortCostliestFirst(s.modules);
  return s;
}

void FrameProfile::Tally::Add(const Tally& other) {
  for (size_t p = 0; p < passes.size(); ++p) passes[p] += other.passes[p];
  if (other.components.size() > components.size()) components.resize(other.components.size());
  for (size_t i = 0; i < other.components.size(); ++i) {
    if (other.components[i].first.empty()) continue;
    components[i].first = other.components[i].first;
    components[i].second += other.components[i].second;
  }
  for (const auto& module : other.modules) {
    // Modules have no index, and their order depends on which was charged first, so they are
    // matched by type.
    auto it = std::find_if(modules.begin(), modules.end(),
                           [&](const auto& entry) { return entry.first == module.first; });
    if (it == modules.end()) {
      modules.push_back(module);
    } else {
      it->second += module.second;
    }
  }
  frame += other.frame;
}

void FrameProfile::Tally::Clear() {
  passes.fill(0);
  // Entries keep their names and types and only the times go to 0, so the next frame reuses the
  // storage. A class seen in an earlier frame may therefore be merged with 0 seconds.
  for (auto& entry : components) entry.second = 0;
  for (auto& entry : modules) entry.second = 0;
  frame = 0;
}

}  // namespace sevens
