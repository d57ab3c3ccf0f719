// The match recorder: an engine module that looks at the match scene once a frame, after every
// component has moved, and keeps what it saw. It never writes to the scene, so a match plays the
// same with and without it.
//
// What it keeps:
//   - the last kRingFrames frames of the 14 players and the ball (place, rotation, the clip each
//     figure poses from), for replays; the stretch before each goal is copied out when the goal
//     is counted, so every goal of the match can be watched again at full time;
//   - a MatchSummary of the match (heat grids, the ball's path, possession by minute, events);
//   - optionally every frame of the match as a track (places only), for the exports.
// A match begins when the first half's match scene loads and its record stays readable until the
// next one begins.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "game/record/match_summary.h"

namespace sevens {

class Animation;
class AnimationState;
class BallScript;

// The bodies of a recorded frame: 0-5 the user's outfield players, 6 the user's keeper, 7-12 the
// computer's outfield players, 13 its keeper, 14 the ball.
inline constexpr int kRecordedPlayers = 14;
inline constexpr int kRecordedBall = 14;
inline constexpr int kRecordedBodies = 15;

TeamSide SideOfBody(int body);

struct RecordedBody {
  Vec3 position;
  Quat rotation;
  // The clip the figure posed from (MatchRecorder::ClipName; 0 for the ball and for a figure
  // that posed from none) and its time in seconds.
  uint8_t clip = 0;
  float clipTime = 0;
};

struct RecordedFrame {
  double time = 0;
  int period = 1;
  int clock = 0;
  bool live = false;
  // The body that had the ball (a keeper for its hand), or -1.
  int owner = -1;
  std::array<RecordedBody, kRecordedBodies> bodies;
};

// The frames before a goal, oldest first, ending when the goal was counted.
struct GoalClip {
  MatchEvent goal;
  // The frame in which the ball crossed the goal line.
  size_t crossing = 0;
  std::vector<RecordedFrame> frames;
};

// One row of the export track: the places alone.
struct TrackFrame {
  double time = 0;
  int period = 1;
  int clock = 0;
  bool live = false;
  int owner = -1;
  std::array<Vec3, kRecordedBodies> positions;
};

class MatchRecorder : public EngineModule {
 public:
  // Frames kept for replays: at 60 frames a second, 34 s.
  static constexpr size_t kRingFrames = 2048;
  // Seconds of play a goal clip holds before the ball crossed the line.
  static constexpr double kClipLead = 6;
  // The least a frame carries the ball towards the goal when a clip has to carry it over the line.
  static constexpr float kLeastStep = 0.05f;

  explicit MatchRecorder(Engine& engine);

  // The recorder of an engine, if one is installed.
  static MatchRecorder* Of(const Engine& engine) { return engine.Module<MatchRecorder>(); }

  void LateFrame(Engine& engine) override;

  const MatchSummary& summary() const { return summary_; }
  const std::vector<GoalClip>& goalClips() const { return clips_; }
  // The frames in the ring, oldest first.
  std::vector<RecordedFrame> RecentFrames() const;
  // Whether a match has begun since the engine started, and how many have.
  bool hasMatch() const { return matches_ > 0; }
  int matches() const { return matches_; }
  // The name of a recorded clip number; empty for 0.
  const std::string& ClipName(uint8_t clip) const;
  // The bodies of the match scene now showing, in the order of a recorded frame.
  const std::array<Handle<GameObject>, kRecordedBodies>& bodies() const { return bodies_; }

  // Keep every frame of the match for the exports (from the next match on).
  void setKeepTrack(bool keep) { keepTrack_ = keep; }
  const std::vector<TrackFrame>& track() const { return track_; }

  // Measures the recorder's own time per frame, for the benchmark.
  void setTiming(bool timing) { timing_ = timing; }
  const std::vector<float>& frameMicros() const { return micros_; }

 private:
  void SceneLoaded(Engine& engine);
  void BeginMatch();
  // One frame: its bodies into the ring (and the track), what changed since the last into the
  // summary's events, and live play into its counts.
  void Record(Engine& engine);
  const RecordedFrame& TakeFrame(Engine& engine, const BallScript& ball);
  void TakeBody(int body, RecordedBody& into);
  void KeepTrackRow(const RecordedFrame& frame);
  // Kick-offs, corners, throw-ins and goal kicks.
  void NoteRestarts(const RecordedFrame& frame, Vec2 at);
  // Takes, tackles, saves and passes.
  void NotePossession(const RecordedFrame& frame, const BallScript& ball, Vec2 at);
  void NoteShot(const RecordedFrame& frame, const BallScript& ball, Vec2 at);
  void NoteGoals(Vec2 at);
  // Half time and full time.
  void NoteBreaks(Vec2 at);
  void CountLivePlay(const RecordedFrame& frame, Vec2 at);
  void Event(MatchEventType type, TeamSide side, Vec2 at);
  int BodyOf(const GameObject* object) const;
  // Copies the goal's clip out of the ring and puts the goal where the ball crossed the line;
  // the time it crossed.
  double CopyGoalClip(MatchEvent& goal);

  Subscription loads_;
  bool inMatchScene_ = false;
  int matches_ = 0;
  bool keepTrack_ = false;
  bool timing_ = false;

  // The scene's bodies, found when it loads.
  std::array<Handle<GameObject>, kRecordedBodies> bodies_;
  std::array<Handle<Animation>, kRecordedBodies> animations_;
  // Each figure's clip as last seen, so a clip's name is looked up only when it changes.
  std::array<const AnimationState*, kRecordedBodies> lastState_{};
  std::array<uint8_t, kRecordedBodies> lastClip_{};
  std::vector<std::string> clipNames_;
  Handle<BallScript> ball_;
  std::array<Handle<Component>, 2> goalKicks_;
  Handle<GameObject> halfTimeDialog_, matchEndDialog_;
  double matchStart_ = 0;

  std::vector<RecordedFrame> ring_;
  size_t ringNext_ = 0;
  size_t ringCount_ = 0;

  MatchSummary summary_;
  std::vector<GoalClip> clips_;
  std::vector<TrackFrame> track_;
  std::vector<float> micros_;

  // Last frame's view, for the events.
  struct Seen {
    bool live = false;
    bool kicked = false;
    bool flags[4] = {};
    bool goalKickOn[2] = {};
    bool halfTime = false;
    bool fullTime = false;
    int goals[2] = {};
    int owner = -1;
  } seen_;
  bool kickOffPending_ = false;
  // The body that let the ball go during play, until someone takes it.
  int releaser_ = -1;
  double lastShot_[2] = {-1e9, -1e9};
  Vec2 lastShotAt_[2];
  // When and where each side last let the ball go during play.
  double lastRelease_[2] = {-1e9, -1e9};
  Vec2 lastReleaseAt_[2];
  // When the last goal was counted.
  double lastGoal_ = -1e9;
  double nextPathSample_ = 0;
};

}  // namespace sevens
