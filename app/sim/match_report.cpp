/*
 * Counts a match by comparing each frame of the scene with the one before: Observe keeps the last
 * view in members and adds an event only when a flag rises or the ball changes hands. BeginMatch
 * must clear that view before a new match. Report joins the counts to the teams and score that the
 * match record holds at the moment it is called, and the free functions turn a report into a line
 * of text or a JSON object.
 */
#include "app/sim/match_report.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "game/match/ball_script.h"
#include "game/match/game_manager.h"

namespace sevens::sim {
namespace {

// Shot flags raised again this soon after a side's shot belong to the same shot.
constexpr double kSameShot = 0.5;

// The goal-kick component of each keeper: the user's first.
constexpr const char* kKeepers[2] = {"PlayerGoalkeeper", "OpponentGoalkeeper"};
constexpr const char* kGoalKicks[2] = {"PlayerGolieKick", "OpponentGolieKick"};

nlohmann::json SideJson(const SideStats& s) {
  return {{"goals", s.goals},         {"shots", s.shots},     {"passes", s.passes},
          {"tackles", s.tackles},     {"corners", s.corners}, {"throwIns", s.throwIns},
          {"goalKicks", s.goalKicks}, {"saves", s.saves}};
}

}  // namespace

std::string FormatReport(const MatchReport& r) {
  std::ostringstream o;
  auto pair = [&](const char* name, int user, int computer) {
    o << " | " << name << " " << user << "-" << computer;
  };
  o << r.userTeam << " " << r.user.goals << " - " << r.computer.goals << " " << r.computerTeam
    << "  possession " << std::lround(r.possession * 100) << "%";
  pair("shots", r.user.shots, r.computer.shots);
  pair("passes", r.user.passes, r.computer.passes);
  pair("tackles", r.user.tackles, r.computer.tackles);
  pair("corners", r.user.corners, r.computer.corners);
  pair("throw-ins", r.user.throwIns, r.computer.throwIns);
  pair("goal kicks", r.user.goalKicks, r.computer.goalKicks);
  pair("saves", r.user.saves, r.computer.saves);
  if (!r.finished) o << "  (unfinished)";
  return o.str();
}

// Possession keeps three decimals, so 0.54321 is written as 0.543, and seconds keep two. The
// digest goes out as text because a reader that holds numbers as doubles would lose the low digits
// of large 64-bit values.
nlohmann::json ReportJson(const MatchReport& r) {
  return {{"type", "match"},
          {"mode", r.mode},
          {"seed", r.seed},
          {"skill", r.skill},
          {"userTeam", r.userTeam},
          {"computerTeam", r.computerTeam},
          {"score", {r.user.goals, r.computer.goals}},
          {"possession", std::round(r.possession * 1000) / 1000},
          {"user", SideJson(r.user)},
          {"computer", SideJson(r.computer)},
          {"seconds", std::round(r.seconds * 100) / 100},
          {"frames", r.frames},
          {"finished", r.finished},
          {"state", HashText(r.stateHash)}};
}

std::string HashText(uint64_t hash) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

void MatchObserver::BeginMatch() { *this = MatchObserver(); }

MatchObserver::Side MatchObserver::SideOf(const GameObject* owner) {
  if (!owner) return Side::None;
  // A hand holds the ball for its keeper or thrower: the side is the one it belongs to.
  for (const Transform* t = &owner->transform(); t; t = t->parent()) {
    const GameObject& o = t->gameObject();
    if (o.CompareTag("Player") || o.name() == kKeepers[0]) return Side::User;
  }
  // Whatever carries neither the tag nor the name, up to its root, belongs to the computer.
  return Side::Computer;
}

void MatchObserver::Observe(Engine& engine) {
  GameObject* ballObject = engine.FindWithTag("TheSoccerBall");
  BallScript* ball = ballObject ? ballObject->GetComponent<BallScript>() : nullptr;
  if (!ball) return;
  const GameManager& record = *GameManager::SharedObject();
  const double now = engine.time().time;
  ++frames_;
  seconds_ += engine.time().deltaTime;

  // Same order as the counts below: a foul by the opponent gives the user a throw-in, and the
  // reverse.
  const bool flags[4] = {record.PlayerGotCornerKick, record.OpponentGotCornerKick,
                         record.OpponentMadeFoul, record.PlayerMadeFoul};
  int* counts[4] = {&user_.corners, &computer_.corners, &user_.throwIns, &computer_.throwIns};
  for (int i = 0; i < 4; ++i) {
    // Only a rising flag counts, so one that stays up for 60 frames is one corner.
    if (flags[i] && !flags_[i]) ++*counts[i];
    flags_[i] = flags[i];
  }

  for (int i = 0; i < 2; ++i) {
    GameObject* keeper = engine.Find(kKeepers[i]);
    Component* kick = keeper ? keeper->GetComponentByName(kGoalKicks[i]) : nullptr;
    if (kick != goalKick_[i].get()) {
      goalKick_[i] = kick;
      goalKickOn_[i] = false;
    }
    const bool on = kick && kick->enabled();
    if (on && !goalKickOn_[i]) ++(i == 0 ? user_ : computer_).goalKicks;
    goalKickOn_[i] = on;
  }

  GameObject* owner = ball->ownerPlayer.get();
  GameObject* previous = owner_.get();
  const Side side = SideOf(owner);
  if (owner != previous) {
    // Tested first, so a catch straight from an opponent is a save and not also a tackle.
    if (owner && owner->CompareTag("Hand")) {
      ++Stats(side).saves;
    } else if (owner && previous && SideOf(previous) != side) {
      ++Stats(side).tackles;
    } else if (owner && !previous && releaser_ && releaser_.get() != owner &&
               releaserSide_ == side) {
      ++Stats(side).passes;
    }
    // Cleared only now, because the pass test above still needs the player who let the ball go.
    releaser_.reset();
    releaserSide_ = Side::None;
    if (!owner && previous && record.IsGameReady) {
      releaser_ = previous;
      releaserSide_ = SideOf(previous);
    }
    owner_ = owner;
  }

  if (ball->isKicked && !kicked_) {
    const Side shooter = ball->lastOwnerTag == "Player" ? Side::User : Side::Computer;
    const int i = shooter == Side::User ? 0 : 1;
    // lastShot_ moves on even when nothing is counted: flags at 10.0, 10.3 and 10.7 seconds are
    // one shot, since each gap is under 0.5.
    if (now - lastShot_[i] > kSameShot) ++Stats(shooter).shots;
    lastShot_[i] = now;
    // This runs after the ownership step, so a player who let go in this same frame is forgotten
    // too, and a shot that reaches a team-mate is no pass.
    releaser_.reset();
    releaserSide_ = Side::None;
  }
  kicked_ = ball->isKicked;

  if (record.IsGameReady && side == Side::User) ++userFrames_;
  if (record.IsGameReady && side == Side::Computer) ++computerFrames_;
}

MatchReport MatchObserver::Report() const {
  const GameManager& record = *GameManager::SharedObject();
  MatchReport r;
  r.userTeam = record.playerTeamName;
  r.computerTeam = record.opponentTeamName;
  r.user = user_;
  r.computer = computer_;
  r.user.goals = record.playerTeamGoals;
  r.computer.goals = record.opponentTeamGoals;
  const int64_t held = userFrames_ + computerFrames_;
  // Frames with a loose ball are left out: 300 held by the user and 200 by the computer give 0.6.
  // None at all gives an even 0.5 instead of a division by zero.
  r.possession = held > 0 ? double(userFrames_) / double(held) : 0.5;
  r.seconds = seconds_;
  r.frames = frames_;
  return r;
}

}  // namespace sevens::sim
