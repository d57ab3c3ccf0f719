// The clip player of one figure: named clips, one of them playing at a time, a queue of clips to
// follow it, and per-clip state (speed, time) that game code reads and writes. The renderer poses
// the figure from currentClip() and its poseTime().
//
// Timing: clips advance in this component's Update by Time.deltaTime × speed, so a time scale of 0
// freezes them. A clip started during a frame first moves in the next frame's Update, so its time
// always equals the game time since Play × speed. Scripts on components added after the Animation
// (and every routine and LateUpdate) read this frame's time; scripts added before it read the
// time as of the previous frame. A disabled Animation holds its clips where they are.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace sevens {

enum class WrapMode {
  // Plays to the end and stops there.
  Once,
  // Starts again from the beginning at the end, forever.
  Loop,
  // Plays to the end, then holds the last frame, still playing.
  ClampForever,
  // Plays forwards, then backwards, then forwards again, forever.
  PingPong,
};

struct AnimationClip {
  std::string name;
  // Seconds at speed 1; must be above 0.
  float length = 1;
  WrapMode wrapMode = WrapMode::Once;
};

class Animation;

// The playback state of one clip of an Animation.
//
// time() is the clip's own clock since Play and does not wrap: a looping clip's normalizedTime()
// counts cycles (2.25 is a quarter into the third cycle), so "has it been round once" stays
// answerable. poseTime() is where in the clip the figure is, after the wrap mode.
class AnimationState {
 public:
  const AnimationClip& clip() const { return clip_; }
  const std::string& name() const { return clip_.name; }
  float length() const { return clip_.length; }
  WrapMode wrapMode() const { return clip_.wrapMode; }

  // Whether this clip is playing.
  bool enabled() const { return enabled_; }

  // 1 plays at the clip's own rate, 0 holds the clip where it is. Clips only play forwards:
  // a negative speed reads as 0. Kept across Play, so set it before or after starting the clip.
  float speed() const { return speed_; }
  void setSpeed(float speed);

  // Seconds into the clip at speed 1.
  double time() const { return time_; }
  void setTime(double seconds) { time_ = seconds; }

  // time / length. Writing moves the clip there: 0 is the first frame, 0.5 the middle. Writing 1
  // or more to a playing once-clip ends it at its next advance.
  float normalizedTime() const { return static_cast<float>(time_ / clip_.length); }
  void setNormalizedTime(float t) { time_ = static_cast<double>(t) * clip_.length; }

  // Where to pose from, in [0, 1], after the wrap mode.
  float poseTime() const;

 private:
  friend class Animation;
  explicit AnimationState(AnimationClip clip) : clip_(std::move(clip)) {}

  AnimationClip clip_;
  float speed_ = 1;
  double time_ = 0;
  bool enabled_ = false;
  // Frame count at which the clip was last started; it does not advance in that frame.
  uint64_t startFrame_ = 0;
};

class Animation : public Component {
  SEVENS_COMPONENT(Animation)

 public:
  // Adds a clip, or replaces the clip of that name (its state keeps its speed). False, with a
  // warning, for a clip whose length is not above 0.
  bool AddClip(AnimationClip clip);

  // Starts the clip from time 0, even when it is already playing (guard with IsPlaying to keep a
  // running clip going), and stops every other clip and empties the queue. False, with a
  // warning, for an unknown clip.
  bool Play(std::string_view name);

  // Plays the clip once the clip playing now comes to its end: a once-clip at its end, a looping
  // or ping-pong clip at the end of the cycle it is in, a clamp-forever clip when it reaches its
  // end (at once if it already has). Queued clips follow each other in order; each starts with
  // the part of the frame that the clip before it did not use, so a sequence keeps exact time.
  // With nothing playing the clip starts at once. False, with a warning, for an unknown clip.
  bool PlayQueued(std::string_view name);

  // Stops every clip, rewinds them, and empties the queue.
  void Stop();
  // Stops and rewinds that clip and takes it out of the queue. Stopping the playing clip also
  // empties the queue, since the queue was waiting for it.
  void Stop(std::string_view name);

  // Only the current clip can be playing (Start stops the others) and names are unique, so no
  // search of the clips is needed.
  bool IsPlaying(std::string_view name) const { return isPlaying() && current_->name() == name; }
  bool isPlaying() const { return current_ && current_->enabled_; }

  // Null for an unknown clip. The pointer stays valid for the life of the component.
  AnimationState* state(std::string_view name);
  const AnimationState* state(std::string_view name) const;

  // The clip to pose from: the playing clip, or a once-clip that ran out on its own (it holds its
  // last frame: normalizedTime 1, not playing) until another clip is played or Stop is called.
  // Null before anything was played and after Stop.
  const AnimationState* currentClip() const { return current_; }

  void Update() override;

  // How close to its end a once-clip counts as ended: frame times are floats summed in doubles,
  // and 25 frames of 1/50 s fall a few nanoseconds short of 0.5 s.
  static constexpr double kTimeEpsilon = 1e-6;

  // Every clip's state, the current clip and the queue, to be put back exactly as they were
  // after showing another pose for a while (a replay).
  struct Snapshot {
    std::vector<AnimationState> states;
    int current = -1;
    std::vector<int> queue;
  };
  Snapshot Save() const;
  // A snapshot of this component with the same clips.
  void Restore(const Snapshot& snapshot);

 private:
  AnimationState* Find(std::string_view name) const;
  // Makes `s` the playing clip from time 0; the others stop and rewind.
  void StartClip(AnimationState* s);
  void Advance(double dt);

  std::vector<std::unique_ptr<AnimationState>> states_;
  AnimationState* current_ = nullptr;
  std::deque<AnimationState*> queue_;
};

}  // namespace sevens
