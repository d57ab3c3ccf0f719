#include "app/autopilot/autopilot.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/ui/screen_texture.h"
#include "engine/ui/ui_system.h"
#include "game/content/teams.h"
#include "game/match/ball_script.h"
#include "game/match/game_manager.h"
#include "game/match/kick_wind_up.h"
#include "game/match/pitch_frame.h"
#include "game/match/player_body.h"

namespace sevens::sim {
namespace {

constexpr Vec3 kComputerGoal{55, 0, 0};
constexpr float kTouchline = 37.5f;
// How far off a player's middle a ball touches him: his body's radius and the ball's.
constexpr float kBodyReach = PlayerBody::kRadius + PitchFrame::kBallRadius;
// How far from a line a player hemmed in at it plays the ball off an opponent.
constexpr float kOffReach = 10;
// How fast an opponent must come at the player to be played off.
constexpr float kClosing = 2;
// A corner is worth more than a throw-in: the goal line counts from further out.
constexpr float kCornerReach = 13;
// How fast the ball leaves the foot.
constexpr float kShotSpeed = 19;
// A tolerance that any facing meets.
constexpr float kAnyFacing = 360;
constexpr const char* kComputerTags[] = {"AIStriker", "AIMidfiielder", "AIDefender"};
// The full-screen ad's close button, and how long a person looks at an ad before closing it.
constexpr const char* kAdCloseButton = "AdCloseButton";
constexpr double kAdPatience = 2;

// How a player of each skill plays: how quickly it looks again, how straight it aims, from how
// far and how wide of the goal it shoots, how readily it passes, crosses and tackles, whether it
// reads where a moving ball is going and when it sprints.
struct Style {
  float aimSpread;
  double think;
  double setPieceDelay;
  double screenDelay;
  float shotRange;
  float shotWidth;
  float passEagerness;
  float tackleEagerness;
  bool leadsTheBall;
  float sprintChase;
  bool sprintsWithBall;
  // How far out a wing attack runs, and how near the touchline the player lets itself go.
  float wing;
  float lineMargin;
  // The share of attacks down a wing, and of those how many end in a cross from the byline.
  float wingShare;
  float crossEagerness;
  // How far off a post a shot is aimed (negative: inside it), and the share of attacks in which
  // the player forgets the touchline and runs the ball over it.
  float aimOffPost;
  float overrunShare;
  // How far out from its own goal line the player clears into touch when pressed (0: never).
  float clearInside;
  // Whether the player, hemmed in at a line, plays the ball off the opponent closing on it, and
  // pressed by its own goal line wide of the goal gives a corner away rather than lose it there.
  bool playsOffOpponents;
};

constexpr Style kCasual{.aimSpread = 12,
                        .think = 0.25,
                        .setPieceDelay = 2.0,
                        .screenDelay = 0.8,
                        .shotRange = 28,
                        .shotWidth = 16,
                        .passEagerness = 0.3f,
                        .tackleEagerness = 0.7f,
                        .leadsTheBall = false,
                        .sprintChase = 15,
                        .sprintsWithBall = false,
                        .wing = 33,
                        .lineMargin = 1,
                        .wingShare = 0.5f,
                        .crossEagerness = 0.3f,
                        .aimOffPost = 1.5f,
                        .overrunShare = 0.15f,
                        .clearInside = 0,
                        .playsOffOpponents = false};
constexpr Style kPractised{.aimSpread = 5,
                           .think = 0.1,
                           .setPieceDelay = 0.8,
                           .screenDelay = 0.4,
                           .shotRange = 24,
                           .shotWidth = 26,
                           .passEagerness = 1.0f,
                           .tackleEagerness = 1.0f,
                           .leadsTheBall = true,
                           .sprintChase = 10,
                           .sprintsWithBall = true,
                           .wing = 33,
                           .lineMargin = 1.5f,
                           .wingShare = 0.5f,
                           .crossEagerness = 0.9f,
                           .aimOffPost = -0.8f,
                           .overrunShare = 0,
                           .clearInside = 45,
                           .playsOffOpponents = true};

const Style& StyleOf(int skill) { return skill >= 2 ? kPractised : kCasual; }

Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }

float Ground(Vec3 a, Vec3 b) { return Distance(Flat(a), Flat(b)); }

// The yaw of a direction on the ground: 0 along +z, 90 along +x.
float YawOf(Vec3 v) { return std::atan2(v.x, v.z) * kRad2Deg; }

Vec3 Turn(Vec3 v, float degrees) {
  const float r = degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
  return {v.x * c + v.z * s, 0, -v.x * s + v.z * c};
}

bool Shows(const GameObject* o) { return o && o->activeInHierarchy(); }

bool IsWithin(const GameObject* o, const GameObject& ancestor) {
  for (const Transform* t = o ? &o->transform() : nullptr; t; t = t->parent()) {
    if (&t->gameObject() == &ancestor) return true;
  }
  return false;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// What a person sees of the match on one frame.
struct Autopilot::Scene {
  bool live = false;
  Vec3 ball;
  Vec3 ballVelocity;
  GameObject* owner = nullptr;
  std::vector<GameObject*> mates;
  std::vector<GameObject*> opponents;
  // How each opponent is running, from where he was seen last.
  std::vector<Vec3> opponentVelocity;
  // The highlighted player: the one the stick steers.
  GameObject* me = nullptr;
};

Autopilot::Autopilot(Engine& engine, const AutopilotPlan& plan, uint64_t seed)
    : engine_(engine), plan_(plan), random_(seed ^ 0x5e7e45a1u) {}

double Autopilot::Now() const { return engine_.time().unscaledTime; }

float Autopilot::Wobble() {
  const float spread = StyleOf(plan_.skill).aimSpread;
  return random_.Float(-spread, spread);
}

bool Autopilot::Ready(const std::string& what, double delay) {
  if (situation_ != what) {
    situation_ = what;
    situationSince_ = Now();
  }
  return Now() - situationSince_ >= delay;
}

void Autopilot::Act() {
  if (tap_.rest > 0) --tap_.rest;
  // A full-screen ad: hands off the game, and the close button once it has been seen a while,
  // as a person would.
  if (ButtonShowing(kAdCloseButton)) {
    LetGoOfStick();
    HoldSprint(false);
    if (Ready("ad", kAdPatience)) TapButton(kAdCloseButton);
    return;
  }
  if (engine_.activeScene().name != "MatchScene") {
    LetGoOfStick();
    HoldSprint(false);
    WalkMenus();
    return;
  }
  menuScene_.clear();

  Scene scene;
  const GameManager& record = *GameManager::SharedObject();
  scene.live = record.IsGameReady;
  if (GameObject* ball = engine_.FindWithTag("TheSoccerBall")) {
    scene.ball = ball->transform().position();
    if (auto* script = ball->GetComponent<BallScript>()) scene.owner = script->ownerPlayer.get();
  }
  // Where the ball went since the last look.
  ballVelocity_ = (scene.ball - lastBall_) * (1.0f / std::max(engine_.time().deltaTime, 1e-4f));
  if (ballVelocity_.Length() > 40) ballVelocity_ = {};
  lastBall_ = scene.ball;
  scene.ballVelocity = ballVelocity_;
  scene.mates = engine_.FindGameObjectsWithTag("Player");
  for (const char* tag : kComputerTags) {
    for (GameObject* o : engine_.FindGameObjectsWithTag(tag)) scene.opponents.push_back(o);
  }
  std::vector<std::pair<const GameObject*, Vec3>> seen;
  for (GameObject* o : scene.opponents) {
    const Vec3 now = Flat(o->transform().position());
    Vec3 velocity;
    for (const auto& [who, where] : seen_) {
      if (who == o) velocity = (now - where) * (1.0f / std::max(engine_.time().deltaTime, 1e-4f));
    }
    if (velocity.Length() > 12) velocity = {};
    scene.opponentVelocity.push_back(velocity);
    seen.emplace_back(o, now);
  }
  seen_ = std::move(seen);
  if (scene.owner && scene.owner->CompareTag("Player")) {
    scene.me = scene.owner;
  } else if (GameObject* highlight = engine_.Find("Highlight")) {
    float best = 1e9f;
    for (GameObject* p : scene.mates) {
      const float d = Ground(p->transform().position(), highlight->transform().position());
      if (d < best) best = d, scene.me = p;
    }
  }
  PlayMatch(scene);
}

bool Autopilot::LookBack(const std::string& dialog) {
  if (!plan_.lookBack) return false;
  if (engine_.Find("ReplayOverlay")) return true;
  if (engine_.Find("MatchReportScreen")) {
    if (Ready("reading the report", 4.0)) TapButton("MatchReportBackBtn");
    return true;
  }
  GameObject* shown = engine_.Find(dialog);
  if (!shown) return false;
  if (watched_.get() != shown) {
    GameObject* button = engine_.Find(dialog + "WatchGoalsBtn");
    const UiButton* watch = button ? button->GetComponent<UiButton>() : nullptr;
    if (!watch || !watch->interactable) {
      watched_ = shown;
    } else {
      if (Ready("watching the goals", 1.0) && TapButton(dialog + "WatchGoalsBtn")) {
        watched_ = shown;
      }
      return true;
    }
  }
  if (read_.get() != shown) {
    if (Ready("opening the report", 1.0) && TapButton(dialog + "ReportBtn")) read_ = shown;
    return true;
  }
  return false;
}

void Autopilot::PlayMatch(const Scene& scene) {
  const GameManager& record = *GameManager::SharedObject();
  if (engine_.Find("HalfTimeDialog")) {
    LetGoOfStick();
    HoldSprint(false);
    if (LookBack("HalfTimeDialog")) return;
    if (Ready("half time", 1.0)) TapButton("SecondHalfBtn");
    return;
  }
  if (engine_.Find("MatchEndDialog")) {
    LetGoOfStick();
    HoldSprint(false);
    if (LookBack("MatchEndDialog")) return;
    if (leaveFullTime_ && Ready("full time", 1.0)) TapButton("FullTimeMenuBtn");
    return;
  }
  const bool paused = Shows(engine_.Find("PausePanel"));
  if (abandon_) {
    // Out through the pause panel's menu button, as a person gives up on a match.
    LetGoOfStick();
    HoldSprint(false);
    if (Ready(paused ? "leaving" : "giving up", 0.5))
      TapButton(paused ? "PauseMenuBtn" : "PauseBtn");
    return;
  }
  if (paused) {
    LetGoOfStick();
    if (Ready("paused", 0.5)) TapButton("ResumeBtn");
    return;
  }

  // A set piece of the user's side shows its own kick or throw button. At a corner the taker
  // first walks round the ball until it faces the box.
  if (auto button = SetPieceButton()) {
    HoldSprint(false);
    if (record.PlayerGotCornerKick && plan_.skill >= 1 && !AimCorner(scene)) return;
    LetGoOfStick();
    if (Ready("set piece", StyleOf(plan_.skill).setPieceDelay)) {
      const float h = static_cast<float>(engine_.Module<Input>()->screenHeight());
      Tap(FlipY({button->x + button->width / 2, button->y + button->height / 2}, h));
    }
    return;
  }

  if (!scene.live) {
    HoldSprint(false);
    LetGoOfStick();
    // The kick-off: the pass button shows once the taker stands at the ball.
    if (ButtonShowing("PassBtn") && Ready("kick-off", StyleOf(plan_.skill).screenDelay)) {
      if (TapButton("PassBtn")) situation_.clear();
    }
    return;
  }
  if (plan_.skill == 0 || !scene.me) {
    LetGoOfStick();
    return;
  }
  if (scene.owner == scene.me) {
    Attack(scene, *scene.me);
  } else {
    shootUntil_ = -1;
    Defend(scene, *scene.me);
  }
}

void Autopilot::Attack(const Scene& scene, GameObject& me) {
  const Vec3 at = me.transform().position();
  const Style& style = StyleOf(plan_.skill);
  if (situation_ != "attack") {
    // A new attack: a side of the goal to aim at, and through the middle or down a wing, the
    // wing on the side the player already is more often than not.
    const float post = 3.66f + style.aimOffPost;
    aimZ_ = random_.Float(0.3f * post, post) * (random_.Value() < 0.5f ? -1.0f : 1.0f);
    const float side = random_.Value() < 0.7f ? Sign(at.z) : -Sign(at.z);
    lane_ = random_.Value() < style.wingShare ? side * style.wing : 0.0f;
    crossing_ = lane_ != 0 && random_.Value() < style.crossEagerness;
    overrun_ = random_.Value() < style.overrunShare;
  }
  Ready("attack", 0);
  const Vec3 goal{kComputerGoal.x, 0, aimZ_};

  // A kick under way: keep facing where it goes until the ball has gone, and at an opponent to
  // play it off, where he is running to.
  if (Now() < shootUntil_) {
    for (size_t i = 0; i < scene.opponents.size(); ++i) {
      if (scene.opponents[i] != offTarget_.get()) continue;
      kickAt_ = OffAim(at, scene.opponents[i]->transform().position(), scene.opponentVelocity[i],
                       std::max(0.0, kickTime_ - Now()));
    }
    Steer(kickAt_ - at, me);
    return;
  }
  offTarget_ = nullptr;
  if (!crossing_ && Ground(at, goal) < style.shotRange && std::fabs(at.z) < style.shotWidth &&
      ButtonShowing("ShootBtn")) {
    // At once, whichever way he faces: the stick turns him during the wind-up.
    ShootAt(goal, me, kAnyFacing);
    return;
  }
  if (style.playsOffOpponents && PlayOffOpponent(scene, me)) return;
  // A cross: down the wing to the byline's edge of the box, then the ball into the middle.
  if (crossing_ && at.x > kComputerGoal.x - 14 && std::fabs(at.z) > 8 && ButtonShowing("PassBtn")) {
    Steer(Vec3{kComputerGoal.x - 8, 0, 0} - at, me);
    if (TapButton("PassBtn")) crossing_ = false;
    return;
  }

  // Opponents in the way: the nearest one ahead. A wing is followed until the box is near.
  const float wingUntil = crossing_ ? kComputerGoal.x - 6 : kComputerGoal.x - 25;
  const Vec3 forward = (at.x < wingUntil ? Vec3{at.x + 12, 0, lane_} - at : goal - at).Normalized();
  GameObject* blocker = nullptr;
  float nearest = 1e9f;
  for (GameObject* o : scene.opponents) {
    const Vec3 to = Flat(o->transform().position() - at);
    const float d = to.Length();
    if (d < nearest && d < 7 && Dot(to, forward) > 0.3f * d) nearest = d, blocker = o;
  }
  if (style.playsOffOpponents && ConcedeCorner(scene, me)) return;
  // Pressed near its own goal with nobody free, a careful player clears into touch: the ball
  // out is a throw-in against it, but far from its goal.
  if (blocker && nearest < 3 && at.x < -kComputerGoal.x + style.clearInside &&
      ButtonShowing("ShootBtn")) {
    ShootAt({at.x + 10, 0, Sign(at.z) * (kTouchline + 5)}, me, 25);
    return;
  }
  if (blocker && nearest < 3 && ButtonShowing("PassBtn")) {
    bool mateAhead = false;
    for (GameObject* p : scene.mates) {
      const Vec3 q = p->transform().position();
      if (p != &me && q.x > at.x + 3 && Ground(q, at) < 60) mateAhead = true;
    }
    if (mateAhead && Now() >= nextDecision_ && random_.Value() < style.passEagerness) {
      TapButton("PassBtn");
    }
  }

  if (Now() >= nextDecision_) {
    nextDecision_ = Now() + style.think;
    Vec3 way = forward;
    if (blocker) {
      // Go round the blocker on the side away from it.
      const Vec3 to = Flat(blocker->transform().position() - at);
      const float side = Dot(to, Vec3{-forward.z, 0, forward.x}) > 0 ? -1.0f : 1.0f;
      way = Turn(forward, side * (nearest < 4 ? 50.0f : 25.0f));
    }
    // Keep off the touchlines, as well as the player minds them; now and then a casual one
    // does not and runs the ball out.
    if (overrun_) {
      way.z += Sign(at.z) * 0.6f;
    } else if (std::fabs(at.z) > kTouchline - style.lineMargin) {
      way.z -= Sign(at.z) * 0.8f;
    }
    heading_ = Turn(way.Normalized(), Wobble());
  }
  HoldSprint(style.sprintsWithBall && !blocker && at.x < 30);
  Steer(heading_, me);
}

bool Autopilot::PlayOffOpponent(const Scene& scene, GameObject& me) {
  if (!ButtonShowing("ShootBtn")) return false;
  const Vec3 at = Flat(me.transform().position());
  // The lines the player may be hemmed in at, each with the way out over it: a touchline, the
  // computer's goal line wide of the goal (a corner), and its own well wide of the goal (a goal
  // kick, never a ball that could come back into its own net).
  struct Line {
    Vec3 out;
    float distance;
    float reach;
  };
  std::vector<Line> lines;
  const float side = Sign(at.z);
  if (std::fabs(at.z) > 9) lines.push_back({{1, 0, 0}, kComputerGoal.x - at.x, kCornerReach});
  lines.push_back({{0, 0, side}, kTouchline - std::fabs(at.z), kOffReach});
  if (std::fabs(at.z) > 12) lines.push_back({{-1, 0, 0}, kComputerGoal.x + at.x, kOffReach});
  for (const Line& line : lines) {
    if (line.distance > line.reach) continue;
    for (size_t i = 0; i < scene.opponents.size(); ++i) {
      GameObject* o = scene.opponents[i];
      const Vec3 them = Flat(o->transform().position());
      const Vec3 to = them - at;
      const float d = to.Length();
      // Closing from the field side, near enough to hit hard and far enough to get the kick
      // off before he is on the ball. At the computer's goal line one coming across from the
      // goal will do as well, and from further off: a corner is worth the try.
      const bool byline = line.out.x > 0;
      if (d < 2.2f || d > (byline ? 8 : 6) || Dot(to, line.out) > (byline ? 0.3f : -0.3f) * d)
        continue;
      const Vec3 toward = to * (1 / d);
      // Only one coming at the ball: one standing off may be run past.
      if (Dot(scene.opponentVelocity[i], toward) > -kClosing) continue;
      // Struck off his middle, the ball comes back turned away from the kicker by twice the
      // angle at which it meets him: as squarely over the line as that allows, and never
      // straight back at the kicker.
      float turn = DeltaAngle(YawOf(toward * -1.0f), YawOf(line.out));
      if (byline) {
        // As steeply behind as the kick allows.
        turn = Clamp(turn, -70, 70);
      } else if (std::fabs(turn) > 70) {
        continue;
      }
      if (std::fabs(turn) < 20) turn = turn < 0 ? -20.0f : 20.0f;
      const Vec3 back = Turn(toward * -1.0f, turn);
      const float square = Dot(back, line.out);
      // Far enough for the rebound to reach the line before anyone may take it.
      const float toLine = line.distance + Dot(to, line.out) * -1.0f;
      if (square < 0.5f || toLine / square > line.reach + 6) continue;
      if (line.out.x < 0) {
        // Where the rebound crosses its own goal line: well wide of the post.
        const float cross = them.z + back.z * (toLine / square);
        if (cross * side < PitchFrame::kGoalHalfWidth + 6) continue;
      }
      offTurn_ = turn;
      const Vec3 aim = OffAim(at, them, scene.opponentVelocity[i], kKickWindUp);
      if (ShootAt(aim, me, 4)) offTarget_ = o;
      return true;
    }
  }
  return false;
}

Vec3 Autopilot::OffAim(Vec3 at, Vec3 them, Vec3 velocity, double windUp) const {
  // Where he will be when the ball gets there, and the point off his middle on the side the
  // rebound is to turn to.
  const Vec3 ahead =
      Flat(them) + velocity * static_cast<float>(windUp + Ground(them, at) / kShotSpeed);
  const Vec3 toward = Flat(ahead - at).Normalized();
  const Vec3 offset = Turn(toward, offTurn_ > 0 ? -90.0f : 90.0f);
  return ahead + offset * (kBodyReach * std::sin(std::fabs(offTurn_) / 2 * kDeg2Rad));
}

bool Autopilot::ConcedeCorner(const Scene& scene, GameObject& me) {
  const Vec3 at = me.transform().position();
  if (at.x > -kComputerGoal.x + 12 || std::fabs(at.z) < 8 || !ButtonShowing("ShootBtn")) {
    return false;
  }
  float pressure = 1e9f;
  for (GameObject* o : scene.opponents) {
    pressure = std::min(pressure, Ground(o->transform().position(), at));
  }
  if (pressure > 3.5f) return false;
  // Behind, and wider still than the player stands.
  const float side = Sign(at.z);
  ShootAt({-kComputerGoal.x - 8, 0, at.z + side * 4}, me, 15);
  return true;
}

bool Autopilot::ShootAt(Vec3 point, GameObject& me, float tolerance) {
  const Vec3 at = me.transform().position();
  Steer(point - at, me);
  const float off = DeltaAngle(YawOf(Flat(me.transform().forward())), YawOf(point - at));
  if (std::fabs(off) < tolerance && TapButton("ShootBtn")) {
    kickAt_ = point;
    shootUntil_ = Now() + 0.45;
    kickTime_ = Now() + kKickWindUp;
    offTarget_ = nullptr;
    return true;
  }
  return false;
}

void Autopilot::Defend(const Scene& scene, GameObject& me) {
  const Vec3 at = me.transform().position();
  const Style& style = StyleOf(plan_.skill);
  Ready("defend", 0);
  const bool theyHaveIt =
      scene.owner && !scene.owner->CompareTag("Player") && !scene.owner->CompareTag("Hand");
  if (theyHaveIt && Ground(scene.owner->transform().position(), at) < 1.0f &&
      ButtonShowing("TackleBtn") && Now() >= nextDecision_) {
    if (random_.Value() < style.tackleEagerness) TapButton("TackleBtn");
  }
  if (scene.owner && scene.owner->CompareTag("Hand")) {
    HoldSprint(false);
    LetGoOfStick();
    return;
  }
  if (Now() >= nextDecision_) {
    nextDecision_ = Now() + style.think;
    Vec3 target = scene.ball;
    if (style.leadsTheBall) {
      // Meet a moving ball where it is going.
      const float lead = std::min(Ground(scene.ball, at) / 6.0f, 1.0f);
      target = scene.ball + scene.ballVelocity * lead;
    }
    heading_ = Turn(Flat(target - at).Normalized(), Wobble());
    const float reach = Ground(target, at);
    HoldSprint(reach > style.sprintChase);
    if (reach < 0.3f) heading_ = {};
  }
  if (heading_.SqrLength() == 0) {
    LetGoOfStick();
  } else {
    Steer(heading_, me);
  }
}

bool Autopilot::AimCorner(const Scene& scene) {
  const GameManager& record = *GameManager::SharedObject();
  GameObject* taker = nullptr;
  float best = 1e9f;
  for (GameObject* p : scene.mates) {
    const float d = Ground(p->transform().position(), record.foulPosition);
    if (d < best) best = d, taker = p;
  }
  if (!taker || best > 3) return true;
  if (Now() - cornerSeen_ > 0.5) {
    // A new corner: somewhere in the box, between the penalty spot and the far post.
    cornerTarget_ = {kComputerGoal.x - random_.Float(5, 11), 0,
                     -Sign(record.foulPosition.z) * random_.Float(-1, 4)};
    cornerPush_ = 1;
    cornerError_ = 1e9f;
    cornerSince_ = Now();
    cornerCheck_ = Now() + 0.25;
  }
  cornerSeen_ = Now();
  const Vec3 facing = Flat(taker->transform().forward());
  const float error = DeltaAngle(YawOf(facing), YawOf(cornerTarget_ - scene.ball));
  // Aimed, or the thumb gives up and takes it as it is.
  if (std::fabs(error) < 3 + StyleOf(plan_.skill).aimSpread / 2 || Now() - cornerSince_ > 6) {
    cornerError_ = 0;
    return true;
  }
  // The thumb does not know which way round turns the kick: it tries one and keeps it while
  // the aim closes, and turns back once it opens.
  if (Now() >= cornerCheck_) {
    if (std::fabs(error) > cornerError_) cornerPush_ = -cornerPush_;
    cornerError_ = std::fabs(error);
    cornerCheck_ = Now() + 0.25;
  }
  PushStickSideways(cornerPush_);
  return false;
}

void Autopilot::PushStickSideways(float sign) {
  GameObject* stick = engine_.Find("Single Joystick");
  auto* knob = stick ? stick->GetComponent<ScreenTexture>() : nullptr;
  if (!knob || !knob->enabled()) return LetGoOfStick();
  Input& input = *engine_.Module<Input>();
  if (!stick_.down) {
    const Rect& r = knob->pixelInset;
    stickRest_ = {r.x + r.width / 2, r.y + r.height / 2};
    stickTravel_ = std::min(r.width, r.height) / 2;
    stick_.down = true;
    stick_.position = stickRest_;
    input.InjectTouch(stick_.id, TouchPhase::Began, stick_.position);
    return;
  }
  const Vec2 to = stickRest_ + Vec2{0.95f * sign * stickTravel_, 0};
  if (Distance(to, stick_.position) > 0.5f) {
    stick_.position = to;
    input.InjectTouch(stick_.id, TouchPhase::Moved, to);
  }
}

void Autopilot::Steer(Vec3 worldDirection, const GameObject& me) {
  GameObject* stick = engine_.Find("Single Joystick");
  auto* knob = stick ? stick->GetComponent<ScreenTexture>() : nullptr;
  GameObject* view = engine_.Find("MatchView");
  Vec3 d = Flat(worldDirection).Normalized();
  if (!knob || !knob->enabled() || !view || d.SqrLength() == 0) return LetGoOfStick();
  Input& input = *engine_.Module<Input>();
  if (!stick_.down) {
    const Rect& r = knob->pixelInset;
    // The knob at rest: its middle, and half its size to either side as its travel.
    stickRest_ = {r.x + r.width / 2, r.y + r.height / 2};
    stickTravel_ = std::min(r.width, r.height) / 2;
    stick_.down = true;
    stick_.position = stickRest_;
    correction_ = 0;
    input.InjectTouch(stick_.id, TouchPhase::Began, stick_.position);
    return;
  }
  // The thumb corrects by what it sees: the player running off the line it wants.
  const Vec3 facing = Flat(me.transform().forward());
  const float off = DeltaAngle(YawOf(facing), YawOf(d));
  if (std::fabs(off) > 45) correction_ = 0;
  if (facing.SqrLength() > 0 && std::fabs(off) <= 45) {
    correction_ = Clamp(correction_ + 0.5f * off, -60, 60);
    d = Turn(d, correction_);
  }
  // Up the stick is into the screen, right is to the right of the view.
  const Vec3 forward = Flat(view->transform().forward()).Normalized();
  const Vec3 right{forward.z, 0, -forward.x};
  Vec2 push{Dot(d, right), Dot(d, forward)};
  // Well over on the stronger axis, out of any dead zone the stick may have.
  push = push * (0.95f / std::max(std::fabs(push.x), std::fabs(push.y)));
  const Vec2 to = stickRest_ + push * stickTravel_;
  if (Distance(to, stick_.position) > 0.5f) {
    stick_.position = to;
    input.InjectTouch(stick_.id, TouchPhase::Moved, to);
  }
}

void Autopilot::LetGoOfStick() {
  if (!stick_.down) return;
  stick_.down = false;
  engine_.Module<Input>()->InjectTouch(stick_.id, TouchPhase::Ended, stick_.position);
}

void Autopilot::HoldSprint(bool hold) {
  Input& input = *engine_.Module<Input>();
  if (!hold) {
    if (sprint_.down) input.InjectTouch(sprint_.id, TouchPhase::Ended, sprint_.position);
    sprint_.down = false;
    return;
  }
  if (sprint_.down || !ButtonShowing("SprintBtn")) return;
  if (auto centre = ButtonCentre(*engine_.Find("SprintBtn"))) {
    sprint_.down = true;
    sprint_.position = *centre;
    input.InjectTouch(sprint_.id, TouchPhase::Began, *centre);
  }
}

bool Autopilot::Tap(Vec2 point) {
  if (tap_.rest > 0) return false;
  Input& input = *engine_.Module<Input>();
  // Down on this frame, up on the next: the input keeps the two apart.
  input.InjectTouch(tap_.id, TouchPhase::Began, point);
  input.InjectTouch(tap_.id, TouchPhase::Ended, point);
  tap_.rest = 3;
  return true;
}

std::optional<Vec2> Autopilot::ButtonCentre(GameObject& button) const {
  auto* rect = button.GetComponent<UiRect>();
  auto* ui = engine_.Module<UiSystem>();
  if (!rect || !ui || !Shows(&button)) return std::nullopt;
  const Rect r = ui->ScreenRect(rect);
  const Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
  // Only what is on top takes the finger.
  if (!IsWithin(ui->TargetAt(centre), button)) return std::nullopt;
  return centre;
}

bool Autopilot::ButtonShowing(const std::string& name) const {
  GameObject* o = engine_.Find(name);
  auto* button = o ? o->GetComponent<UiButton>() : nullptr;
  return button && button->interactable && Shows(o);
}

bool Autopilot::TapButton(const std::string& name) {
  GameObject* o = engine_.Find(name);
  if (!o) return false;
  auto centre = ButtonCentre(*o);
  return centre && Tap(*centre);
}

std::optional<GuiRect> Autopilot::SetPieceButton() const {
  auto* ui = engine_.Module<UiSystem>();
  if (!ui) return std::nullopt;
  for (const GuiDrawCommand& c : ui->gui().drawList()) {
    if (c.kind == GuiDrawCommand::Kind::Texture &&
        Lower(c.texture).find("button") != std::string::npos) {
      return c.rect;
    }
  }
  return std::nullopt;
}

void Autopilot::WalkMenus() {
  const std::string scene = engine_.activeScene().name;
  if (scene != menuScene_) {
    menuScene_ = scene;
    menuPresses_ = 0;
  }
  // One press at a time, each after a look at the screen.
  if (!Ready(scene + " " + std::to_string(menuPresses_), StyleOf(plan_.skill).screenDelay)) return;
  const char* button = nullptr;
  if (scene == "MainMenu") {
    button = "PlayBtn";
  } else if (scene == "GameSelectionScene") {
    button = plan_.mode == PlayMode::Quick    ? "QuickMatchBtn"
             : plan_.mode == PlayMode::Single ? "SingleMatchBtn"
                                              : "CupBtn";
  } else if (scene == "1stTeamSelection" || scene == "2ndTeamSelection") {
    // Step through the teams until the wanted one's name shows, the short way round.
    const int wanted = scene == "1stTeamSelection" ? plan_.team : plan_.opponent;
    GameObject* label = engine_.Find("TeamName");
    UiText* text = label ? label->GetComponent<UiText>() : nullptr;
    const int showing = text ? content::TeamIndex(text->text) : -1;
    const int n = content::TeamCount();
    const int ahead = ((wanted - showing) % n + n) % n;
    button = showing < 0 || showing == wanted ? "NextBtn"
             : ahead <= n / 2                 ? "NextTeamBtn"
                                              : "PrevTeamBtn";
  } else if (scene == "GroupsScene") {
    button = "NextBtn";
  } else if (scene == "MatchesScene") {
    button = "PlayMatchBtn";
  } else if (scene == "KickOffScene") {
    button = "KickOffBtn";
  } else if (scene == "FinalCeleberation") {
    button = "MenuBtn";
  }
  if (button && TapButton(button)) ++menuPresses_;
}

}  // namespace sevens::sim
