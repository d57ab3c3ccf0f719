#include "game/record/match_recorder.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/anim/animation.h"
#include "game/control/player_position.h"
#include "game/match/ball_script.h"
#include "game/match/game_manager.h"
#include "game/match/pitch_frame.h"

namespace sevens {
namespace {

// Shot flags raised again this soon after a side's shot belong to the same shot.
constexpr double kSameShot = 0.5;
// A goal comes from a shot or a touch at most this long before the ball crossed the line.
constexpr double kGoalOrigin = 8;
constexpr const char* kKeepers[2] = {"PlayerGoalkeeper", "OpponentGoalkeeper"};
constexpr const char* kGoalKicks[2] = {"PlayerGolieKick", "OpponentGolieKick"};
constexpr const char* kComputerTags[] = {"AIStriker", "AIMidfiielder", "AIDefender"};

Vec2 Ground(Vec3 p) { return {p.x, p.z}; }

}  // namespace

TeamSide SideOfBody(int body) {
  if (body < 0 || body >= kRecordedPlayers) return TeamSide::None;
  return body < kRecordedPlayers / 2 ? TeamSide::User : TeamSide::Computer;
}

MatchRecorder::MatchRecorder(Engine& engine) : ring_(kRingFrames) {
  loads_ = engine.OnSceneLoaded([this, &engine](const SceneInfo&) { SceneLoaded(engine); });
}

void MatchRecorder::SceneLoaded(Engine& engine) {
  inMatchScene_ = engine.activeScene().name == "MatchScene";
  bodies_ = {};
  animations_ = {};
  ball_.reset();
  goalKicks_ = {};
  halfTimeDialog_.reset();
  matchEndDialog_.reset();
  if (!inMatchScene_) return;

  std::vector<GameObject*> user = engine.FindGameObjectsWithTag("Player");
  std::vector<GameObject*> computer;
  for (const char* tag : kComputerTags) {
    for (GameObject* o : engine.FindGameObjectsWithTag(tag)) computer.push_back(o);
  }
  for (size_t i = 0; i < 6; ++i) {
    if (i < user.size()) bodies_[i] = user[i];
    if (i < computer.size()) bodies_[7 + i] = computer[i];
  }
  for (int side = 0; side < 2; ++side) {
    GameObject* keeper = engine.FindIncludingInactive(kKeepers[side]);
    bodies_[side == 0 ? 6 : 13] = keeper;
    if (keeper) goalKicks_[side] = keeper->GetComponentByName(kGoalKicks[side]);
  }
  if (GameObject* ball = engine.FindWithTag("TheSoccerBall")) {
    bodies_[kRecordedBall] = ball;
    ball_ = ball->GetComponent<BallScript>();
  }
  for (int i = 0; i < kRecordedPlayers; ++i) {
    animations_[i] = bodies_[i] ? bodies_[i]->GetComponent<Animation>() : nullptr;
  }
  lastState_ = {};
  lastClip_ = {};
  halfTimeDialog_ = engine.FindIncludingInactive("HalfTimeDialog");
  matchEndDialog_ = engine.FindIncludingInactive("MatchEndDialog");

  const GameManager& record = *GameManager::SharedObject();
  if (record.IsFirstHalf) {
    BeginMatch();
    matchStart_ = engine.time().time;
  }
  // A new scene's components and dialogs count from their first state.
  seen_.live = false;
  seen_.kicked = false;
  seen_.goalKickOn[0] = seen_.goalKickOn[1] = false;
  seen_.halfTime = seen_.fullTime = false;
  seen_.owner = -1;
  releaser_ = -1;
  kickOffPending_ = true;
}

void MatchRecorder::BeginMatch() {
  ++matches_;
  const GameManager& record = *GameManager::SharedObject();
  summary_ = MatchSummary();
  summary_.userTeam = record.playerTeamName;
  summary_.computerTeam = record.opponentTeamName;
  summary_.quickMatch = record.OneGoalMatch;
  clips_.clear();
  track_.clear();
  ringNext_ = ringCount_ = 0;
  seen_ = Seen();
  lastShot_[0] = lastShot_[1] = -1e9;
  lastRelease_[0] = lastRelease_[1] = -1e9;
  lastGoal_ = -1e9;
  nextPathSample_ = 0;
}

int MatchRecorder::BodyOf(const GameObject* object) const {
  // A hand holds the ball for its keeper: the body is the one it belongs to.
  for (const Transform* t = object ? &object->transform() : nullptr; t; t = t->parent()) {
    const GameObject* o = &t->gameObject();
    for (int i = 0; i < kRecordedPlayers; ++i) {
      if (bodies_[i].get() == o) return i;
    }
  }
  return -1;
}

void MatchRecorder::LateFrame(Engine& engine) {
  if (!inMatchScene_ || !hasMatch()) return;
  if (!timing_) {
    Record(engine);
    return;
  }
  const auto start = std::chrono::steady_clock::now();
  Record(engine);
  micros_.push_back(
      std::chrono::duration<float, std::micro>(std::chrono::steady_clock::now() - start).count());
}

void MatchRecorder::Event(MatchEventType type, TeamSide side, Vec2 at) {
  const RecordedFrame& now = ring_[(ringNext_ + kRingFrames - 1) % kRingFrames];
  summary_.events.push_back({type, side, now.time, now.period, now.clock, at, at});
}

void MatchRecorder::Record(Engine& engine) {
  BallScript* ball = ball_.get();
  if (!ball) return;
  const RecordedFrame& frame = TakeFrame(engine, *ball);
  ++summary_.frames;
  summary_.seconds += engine.time().deltaTime;
  if (keepTrack_) KeepTrackRow(frame);

  // The events of the frame, in the order they are listed when two fall in the same frame.
  const Vec2 at = Ground(frame.bodies[kRecordedBall].position);
  NoteRestarts(frame, at);
  NotePossession(frame, *ball, at);
  NoteShot(frame, *ball, at);
  NoteGoals(at);
  NoteBreaks(at);

  // The summary counts live play only.
  if (frame.live) CountLivePlay(frame, at);
  seen_.live = frame.live;
}

const RecordedFrame& MatchRecorder::TakeFrame(Engine& engine, const BallScript& ball) {
  const GameManager& record = *GameManager::SharedObject();
  RecordedFrame& frame = ring_[ringNext_];
  ringNext_ = (ringNext_ + 1) % kRingFrames;
  ringCount_ = std::min(ringCount_ + 1, kRingFrames);
  frame.time = engine.time().time - matchStart_;
  frame.period = record.IsFirstHalf ? 1 : 2;
  frame.clock = record.GameTime;
  frame.live = record.IsGameReady;
  for (int i = 0; i < kRecordedBodies; ++i) TakeBody(i, frame.bodies[i]);
  frame.owner = BodyOf(ball.ownerPlayer.get());
  return frame;
}

void MatchRecorder::TakeBody(int i, RecordedBody& b) {
  const GameObject* o = bodies_[i].get();
  if (!o) {
    b = RecordedBody();
    return;
  }
  const Transform& t = o->transform();
  b.position = t.position();
  b.rotation = t.rotation();
  b.clip = 0;
  b.clipTime = 0;
  const Animation* animation = animations_[i].get();
  const AnimationState* state = animation ? animation->currentClip() : nullptr;
  if (!state) return;
  if (state != lastState_[i]) {
    lastState_[i] = state;
    const auto known = std::find(clipNames_.begin(), clipNames_.end(), state->name());
    if (known == clipNames_.end() && clipNames_.size() < 255) clipNames_.push_back(state->name());
    lastClip_[i] = static_cast<uint8_t>(
        std::find(clipNames_.begin(), clipNames_.end(), state->name()) - clipNames_.begin() + 1);
  }
  b.clip = lastClip_[i];
  b.clipTime = static_cast<float>(state->time());
}

void MatchRecorder::KeepTrackRow(const RecordedFrame& frame) {
  TrackFrame& row = track_.emplace_back();
  row.time = frame.time;
  row.period = frame.period;
  row.clock = frame.clock;
  row.live = frame.live;
  row.owner = frame.owner;
  for (int i = 0; i < kRecordedBodies; ++i) row.positions[i] = frame.bodies[i].position;
}

void MatchRecorder::NoteRestarts(const RecordedFrame& frame, Vec2 at) {
  const GameManager& record = *GameManager::SharedObject();
  // Kick-offs: play going live for the first time in a scene or after a goal.
  if (frame.live && !seen_.live && kickOffPending_) {
    kickOffPending_ = false;
    Event(MatchEventType::KickOff, PlayerPosition::PlayerTurn ? TeamSide::User : TeamSide::Computer,
          at);
  }

  // Set pieces: the record's flags going up.
  const bool flags[4] = {record.PlayerGotCornerKick, record.OpponentGotCornerKick,
                         record.OpponentMadeFoul, record.PlayerMadeFoul};
  for (int i = 0; i < 4; ++i) {
    if (flags[i] && !seen_.flags[i]) {
      Event(i < 2 ? MatchEventType::Corner : MatchEventType::ThrowIn,
            i % 2 == 0 ? TeamSide::User : TeamSide::Computer, Ground(record.foulPosition));
    }
    seen_.flags[i] = flags[i];
  }
  for (int i = 0; i < 2; ++i) {
    const Component* kick = goalKicks_[i].get();
    const bool on = kick && kick->enabled();
    if (on && !seen_.goalKickOn[i]) {
      Event(MatchEventType::GoalKick, i == 0 ? TeamSide::User : TeamSide::Computer, at);
    }
    seen_.goalKickOn[i] = on;
  }
}

void MatchRecorder::NotePossession(const RecordedFrame& frame, const BallScript& ball, Vec2 at) {
  const int owner = frame.owner;
  if (owner == seen_.owner) return;
  const TeamSide side = SideOfBody(owner);
  const GameObject* holder = ball.ownerPlayer.get();
  if (owner >= 0 && holder && holder->CompareTag("Hand")) {
    Event(MatchEventType::Save, side, at);
  } else if (owner >= 0 && seen_.owner >= 0 && SideOfBody(seen_.owner) != side) {
    Event(MatchEventType::Tackle, side, at);
  } else if (owner >= 0 && seen_.owner < 0 && releaser_ >= 0 && releaser_ != owner &&
             SideOfBody(releaser_) == side) {
    Event(MatchEventType::Pass, side, at);
  }
  releaser_ = owner < 0 && seen_.owner >= 0 && frame.live ? seen_.owner : -1;
  if (releaser_ >= 0) {
    const int team = SideOfBody(releaser_) == TeamSide::User ? 0 : 1;
    lastRelease_[team] = frame.time;
    lastReleaseAt_[team] = at;
  }
  seen_.owner = owner;
}

void MatchRecorder::NoteShot(const RecordedFrame& frame, const BallScript& ball, Vec2 at) {
  if (ball.isKicked && !seen_.kicked) {
    const TeamSide shooter = ball.lastOwnerTag == "Player" ? TeamSide::User : TeamSide::Computer;
    const int i = shooter == TeamSide::User ? 0 : 1;
    if (frame.time - lastShot_[i] > kSameShot) {
      Event(MatchEventType::Shot, shooter, at);
      lastShotAt_[i] = at;
    }
    lastShot_[i] = frame.time;
    releaser_ = -1;
  }
  seen_.kicked = ball.isKicked;
}

void MatchRecorder::NoteGoals(Vec2 at) {
  const GameManager& record = *GameManager::SharedObject();
  const int goals[2] = {record.playerTeamGoals, record.opponentTeamGoals};
  for (int i = 0; i < 2; ++i) {
    if (goals[i] > seen_.goals[i]) {
      Event(MatchEventType::Goal, i == 0 ? TeamSide::User : TeamSide::Computer, at);
      MatchEvent& goal = summary_.events.back();
      // Where the ball went over the line, from the clip; where the goal came from: the side's
      // last shot, else the last time one of its players let the ball go, shortly before.
      const double crossed = CopyGoalClip(goal);
      if (crossed - lastShot_[i] <= kGoalOrigin) {
        goal.from = lastShotAt_[i];
      } else if (crossed - lastRelease_[i] <= kGoalOrigin) {
        goal.from = lastReleaseAt_[i];
      } else {
        goal.from = goal.at;
      }
      if (!clips_.empty()) clips_.back().goal = goal;
      kickOffPending_ = true;
    }
    seen_.goals[i] = goals[i];
  }
  summary_.userGoals = goals[0];
  summary_.computerGoals = goals[1];
}

void MatchRecorder::NoteBreaks(Vec2 at) {
  const bool halfTime = halfTimeDialog_ && halfTimeDialog_->activeInHierarchy();
  const bool fullTime = matchEndDialog_ && matchEndDialog_->activeInHierarchy();
  if (halfTime && !seen_.halfTime) Event(MatchEventType::HalfTime, TeamSide::None, at);
  if (fullTime && !seen_.fullTime) Event(MatchEventType::FullTime, TeamSide::None, at);
  seen_.halfTime = halfTime;
  seen_.fullTime = fullTime;
}

void MatchRecorder::CountLivePlay(const RecordedFrame& frame, Vec2 at) {
  ++summary_.liveFrames;
  // The keepers stay out of the heat maps: they would outshine every outfield player.
  for (int i = 0; i < kRecordedPlayers; ++i) {
    if (bodies_[i] && i != 6 && i != 13) {
      summary_.AddPosition(SideOfBody(i), Ground(frame.bodies[i].position));
    }
  }
  summary_.AddPossession(frame.period, frame.clock / 60, SideOfBody(frame.owner));
  if (frame.time >= nextPathSample_) {
    summary_.ballPath.push_back(at);
    nextPathSample_ = frame.time + MatchSummary::kBallPathStep;
  }
}

double MatchRecorder::CopyGoalClip(MatchEvent& goal) {
  // Frame `k` frames ago, 0 the newest.
  auto ago = [this](size_t k) -> const RecordedFrame& {
    return ring_[(ringNext_ + kRingFrames - 1 - k) % kRingFrames];
  };
  // Only the frames since the previous goal count: a ball put back on the spot within the frame
  // it crossed leaves no frame over the line, and the search must not then find the previous
  // goal's crossing instead.
  size_t window = 0;
  while (window < ringCount_ && ago(window).time > lastGoal_) ++window;
  lastGoal_ = goal.time;
  if (window < 3) return goal.time;
  // At the end the goal went in at.
  const float end = goal.side == TeamSide::User ? 1.0f : -1.0f;
  auto beyond = [&](const RecordedFrame& f) {
    return end * f.bodies[kRecordedBall].position.x > PitchFrame::kGoalLineX;
  };
  // The clip ends with the last frame the ball lay beyond the goal line (the count puts it back
  // on the spot) and crosses where it first went over.
  size_t newest = 0;
  while (newest < window && !beyond(ago(newest))) ++newest;
  std::optional<RecordedFrame> carried;
  size_t crossing = newest;
  if (newest == window) {
    // Over the line and back on the spot in one frame: the last frame before carries the ball
    // on along its path until it is over.
    newest = crossing = 1;
    const RecordedFrame& last = ago(1);
    const Vec3 from = last.bodies[kRecordedBall].position;
    Vec3 step = from - ago(2).bodies[kRecordedBall].position;
    if (end * step.x < kLeastStep) step = Vec3{end * kLeastStep, 0, 0};
    // A centimetre over, so that rounding cannot leave it on the line.
    const float overBy = PitchFrame::kGoalLineX + 0.01f - end * from.x;
    const float steps = std::floor(overBy / (end * step.x)) + 1;
    const float k = std::clamp(steps, 1.0f, 60.0f);
    carried = last;
    carried->bodies[kRecordedBall].position = from + step * k;
    carried->time = last.time + k * (last.time - ago(2).time);
  } else {
    while (crossing + 1 < window && beyond(ago(crossing + 1))) ++crossing;
  }
  size_t oldest = crossing;
  while (oldest + 1 < window && ago(crossing).time - ago(oldest + 1).time <= kClipLead) {
    ++oldest;
  }
  GoalClip clip;
  clip.frames.reserve(oldest - newest + 2);
  for (size_t k = oldest + 1; k-- > newest;) clip.frames.push_back(ago(k));
  if (carried) clip.frames.push_back(*carried);
  clip.crossing = carried ? clip.frames.size() - 1 : oldest - crossing;
  const RecordedFrame& over = clip.frames[clip.crossing];
  goal.at = Ground(over.bodies[kRecordedBall].position);
  clip.goal = goal;
  clips_.push_back(std::move(clip));
  return over.time;
}

const std::string& MatchRecorder::ClipName(uint8_t clip) const {
  static const std::string none;
  return clip > 0 && clip <= clipNames_.size() ? clipNames_[clip - 1] : none;
}

std::vector<RecordedFrame> MatchRecorder::RecentFrames() const {
  std::vector<RecordedFrame> out;
  out.reserve(ringCount_);
  for (size_t i = 0; i < ringCount_; ++i) {
    out.push_back(ring_[(ringNext_ + kRingFrames - ringCount_ + i) % kRingFrames]);
  }
  return out;
}

}  // namespace sevens
