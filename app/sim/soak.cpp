/*
 * Tests a running game frame by frame and the process's memory match by match, and returns a
 * sentence about the first rule found broken, or nothing. Check reads object poses in every scene,
 * then, in MatchScene only, the ball's place and the game manager's flags. Its timed rules share
 * one pattern: a field holds the moment a state began, -1 means no state is being timed, and the
 * rule breaks once the state outlasts its limit. Those fields carry over between calls, so one
 * checker must see the frames in order.
 */
#include "app/sim/soak.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/match/game_manager.h"

namespace sevens::sim {
namespace {

// The ball rests with its centre a radius above the floor; the ball's own floor rule puts it
// back once it sinks below this.
constexpr float kFloor = -0.15f;

// Whether an object's own place, rotation and scale are all numbers: a number times zero is
// zero, and anything else times zero is not a number.
bool FinitePose(const Transform& t) {
  const Vec3 p = t.localPosition(), s = t.localScale();
  const Quat q = t.localRotation();
  const float zero = p.x * 0.0f + p.y * 0.0f + p.z * 0.0f + s.x * 0.0f + s.y * 0.0f + s.z * 0.0f +
                     q.x * 0.0f + q.y * 0.0f + q.z * 0.0f + q.w * 0.0f;
  // One NaN term makes the whole sum NaN, which equals nothing, while a sum of -0 still equals 0,
  // so negative coordinates pass. This relies on IEEE arithmetic: under an option such as
  // -ffast-math the test could be folded to true.
  return zero == 0.0f;
}

std::string Format(Vec3 v) {
  std::ostringstream o;
  o << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return o.str();
}

bool DialogUp(Engine& engine) {
  return engine.Find("HalfTimeDialog") || engine.Find("MatchEndDialog");
}

// A line of /proc/self/status such as "VmRSS:   123 kB", in bytes.
uint64_t StatusBytes(const std::string& key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key + ":", 0) == 0) {
      // Skips the key and its colon; the extraction passes over the blanks and stops before the
      // unit, so "VmRSS:   123 kB" gives 123 and then 125952 bytes.
      std::istringstream fields(line.substr(key.size() + 1));
      uint64_t kb = 0;
      fields >> kb;
      return kb * 1024;
    }
  }
  return 0;
}

}  // namespace

// Grows one axis-aligned box around the solid box colliders of objects without a Rigidbody. With
// no such collider the result is empty, and Check then skips its bounds test.
std::optional<InvariantChecker::Box> InvariantChecker::StadiumOf(Engine& engine) {
  std::optional<Box> box;
  for (GameObject* o : engine.AllObjects()) {
    if (o->GetComponent<Rigidbody>()) continue;
    for (BoxCollider* c : o->GetComponents<BoxCollider>()) {
      if (c->isTrigger()) continue;
      const Vec3 centre = o->transform().TransformPoint(c->center());
      const Vec3 half = c->size() * 0.5f;
      const Box b{centre - half, centre + half};
      if (!box) {
        box = b;
      } else {
        box->min = {std::min(box->min.x, b.min.x), std::min(box->min.y, b.min.y),
                    std::min(box->min.z, b.min.z)};
        box->max = {std::max(box->max.x, b.max.x), std::max(box->max.y, b.max.y),
                    std::max(box->max.z, b.max.z)};
      }
    }
  }
  return box;
}

std::optional<std::string> InvariantChecker::Check(Engine& engine) {
  // A place in the world is made from the object's own place, rotation and scale and its
  // parents': a non-number anywhere starts in some object's own, so those are what is read,
  // without working out every world pose.
  const GameObject* broken = nullptr;
  engine.ForEachObject([&broken](const GameObject& o) {
    if (FinitePose(o.transform())) return true;
    broken = &o;
    return false;
  });
  if (broken) {
    const Transform& t = broken->transform();
    return "object '" + broken->name() + "' is at " + Format(t.position()) + " turned " +
           Format(t.eulerAngles());
  }
  // Clearing the timers here keeps time spent in other scenes from counting against the next
  // match.
  if (engine.activeScene().name != "MatchScene") {
    stoppedSince_ = -1;
    stillSince_ = -1;
    std::fill(std::begin(flagSince_), std::end(flagSince_), -1);
    return std::nullopt;
  }

  const double now = engine.time().time;
  if (GameObject* ball = engine.FindWithTag("TheSoccerBall")) {
    // The generation fills the high 32 bits, so a new ball that reuses an old index still gets a
    // different id and has the stadium measured again.
    const uint64_t id = uint64_t(ball->id().generation) << 32 | ball->id().index;
    if (id != ballId_) {
      ballId_ = id;
      stillSince_ = -1;
      stadium_ = StadiumOf(engine);
    }
    const Vec3 p = ball->transform().position();
    if (p.y < kFloor) return "the ball is under the floor at " + Format(p);
    // The anchor moves only when the ball gets beyond the reach, not with each small step, so a
    // ball jittering within 2 units still runs out of time. Anchored at 100 s, it is reported once
    // the clock passes 120 s.
    if (!GameManager::SharedObject()->IsGameReady || stillSince_ < 0 ||
        Distance(p, stillAt_) > kStuckBallReach) {
      stillAt_ = p;
      stillSince_ = now;
    } else if (now - stillSince_ > kLongestStuckBall) {
      return "the ball has stayed near " + Format(stillAt_) + " for " +
             std::to_string(int(now - stillSince_)) + " s of play";
    }
    // Only x and z are compared, so a high ball is not reported here.
    if (stadium_ && (p.x < stadium_->min.x || p.x > stadium_->max.x || p.z < stadium_->min.z ||
                     p.z > stadium_->max.z)) {
      return "the ball left the stadium at " + Format(p) + " (the stadium spans " +
             Format(stadium_->min) + " to " + Format(stadium_->max) + ")";
    }
  }

  const GameManager& record = *GameManager::SharedObject();
  const bool dialog = DialogUp(engine);
  if (record.IsGameReady || dialog) {
    stoppedSince_ = -1;
  } else if (stoppedSince_ < 0) {
    stoppedSince_ = now;
  } else if (now - stoppedSince_ > kLongestStoppage) {
    return "play has stood still for " + std::to_string(int(now - stoppedSince_)) +
           " s outside the dialogs";
  }

  // The flags, their names and flagSince_ share one index, so their order must stay the same.
  const bool flags[4] = {record.PlayerGotCornerKick, record.OpponentGotCornerKick,
                         record.OpponentMadeFoul, record.PlayerMadeFoul};
  static constexpr const char* kNames[4] = {"PlayerGotCornerKick", "OpponentGotCornerKick",
                                            "OpponentMadeFoul", "PlayerMadeFoul"};
  for (int i = 0; i < 4; ++i) {
    if (!flags[i] || dialog) {
      flagSince_[i] = -1;
    } else if (flagSince_[i] < 0) {
      flagSince_[i] = now;
    } else if (now - flagSince_[i] > kLongestSetPiece) {
      return std::string(kNames[i]) + " has been up for " +
             std::to_string(int(now - flagSince_[i])) + " s";
    }
  }
  return std::nullopt;
}

uint64_t ResidentBytes() { return StatusBytes("VmRSS"); }

uint64_t PeakResidentBytes() { return StatusBytes("VmHWM"); }

std::optional<std::string> MemoryWatch::AfterMatch(uint64_t residentBytes) {
  ++matches_;
  // The highest warm-up reading becomes the baseline and is then fixed, so slow growth adds up
  // against it instead of being absorbed match by match. With a baseline of 200 MB, 224 MB still
  // passes and anything above is reported.
  if (matches_ <= kWarmUpMatches) {
    baseline_ = std::max(baseline_, residentBytes);
    return std::nullopt;
  }
  if (residentBytes > baseline_ + kMargin) {
    return "resident memory grew from " + std::to_string(baseline_ >> 20) + " MB after " +
           std::to_string(kWarmUpMatches) + " matches to " + std::to_string(residentBytes >> 20) +
           " MB after " + std::to_string(matches_);
  }
  return std::nullopt;
}

}  // namespace sevens::sim
