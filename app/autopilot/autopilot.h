// A player for the user's side that has only what a person has: a thumb on the joystick knob
// and a finger for the buttons on the screen. It reads the scene the way a person reads the
// screen (where the ball and the players are, who has the ball, the highlighted player, which
// buttons are showing, which way the view looks) and acts through touches alone: the game sees
// nothing but fingers going down, moving and lifting, exactly as the desktop or a phone makes
// them. It never writes game state.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/autopilot/autopilot_plan.h"
#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/core/random.h"
#include "engine/math/vec.h"
#include "engine/ui/ui_types.h"

namespace sevens::sim {

class Autopilot {
 public:
  Autopilot(Engine& engine, const AutopilotPlan& plan, uint64_t seed);

  // Looks at the screen as the last frame left it and puts the touches of the next frame.
  void Act();

  // The teams to pick from the next selection screen on.
  void setPlan(const AutopilotPlan& plan) { plan_ = plan; }
  // Whether to press the full-time dialog's button (the runner reads the result first).
  void setLeaveFullTime(bool leave) { leaveFullTime_ = leave; }
  // Whether to leave the match under way through the pause panel.
  void setAbandon(bool abandon) { abandon_ = abandon; }

 private:
  // One finger: where it is and whether it is down.
  struct Finger {
    explicit Finger(int fingerId) : id(fingerId) {}
    int id;
    bool down = false;
    Vec2 position;
    // Frames before this finger may go down again after a tap.
    int rest = 0;
  };
  struct Scene;

  void PlayMatch(const Scene& scene);
  void WalkMenus();
  void Attack(const Scene& scene, GameObject& me);
  void Defend(const Scene& scene, GameObject& me);
  // Hemmed in at a line by a computer player closing from the field, plays the ball hard off
  // his shins so that it goes out off him; true while that is under way.
  bool PlayOffOpponent(const Scene& scene, GameObject& me);
  // Pressed by its own goal line wide of the goal, puts the ball behind for a corner rather
  // than lose it there; true while that is under way.
  bool ConcedeCorner(const Scene& scene, GameObject& me);
  // Turns `me` to a point and kicks the ball there once it faces it within `tolerance` degrees.
  bool ShootAt(Vec3 point, GameObject& me, float tolerance);
  // Where to kick the ball from `at` to meet an opponent running with `velocity` off his middle,
  // the kick going off after `windUp` seconds.
  Vec3 OffAim(Vec3 at, Vec3 them, Vec3 velocity, double windUp) const;
  // Walks the corner taker round the ball towards the box; true once it faces it.
  bool AimCorner(const Scene& scene);
  void PushStickSideways(float sign);

  // Pushes the stick so that `me` runs along a direction on the ground, as the view shows it.
  void Steer(Vec3 worldDirection, const GameObject& me);
  void LetGoOfStick();
  void HoldSprint(bool hold);
  // A tap at a point; false while the finger is still busy with the last one.
  bool Tap(Vec2 point);
  // A tap on a retained-mode button of that object name, if it shows and is on top.
  bool TapButton(const std::string& name);
  // Whether the button of that object name shows; whether it is on top is seen when tapping it.
  bool ButtonShowing(const std::string& name) const;
  std::optional<Vec2> ButtonCentre(GameObject& button) const;
  // The set-piece button drawn by the immediate-mode UI this frame, if any.
  std::optional<GuiRect> SetPieceButton() const;
  // At a dialog that offers the goals again and the report: watches the goals once, then opens
  // the report, reads it and goes back; true while that keeps the player busy.
  bool LookBack(const std::string& dialog);
  // A reaction: true once `delay` has passed since the situation `what` was first seen.
  bool Ready(const std::string& what, double delay);
  double Now() const;
  // An angle of aim error in degrees, by skill.
  float Wobble();

  Engine& engine_;
  AutopilotPlan plan_;
  Random random_;
  bool leaveFullTime_ = true;
  bool abandon_ = false;
  Finger stick_{0}, tap_{1}, sprint_{2};
  Vec2 stickRest_;
  float stickTravel_ = 0;
  // How far the thumb has learnt to turn the stick off the wanted line, in degrees.
  float correction_ = 0;
  // What the player is doing, kept between decisions.
  std::string situation_;
  double situationSince_ = 0;
  double nextDecision_ = 0;
  Vec3 heading_;
  float aimZ_ = 0;
  // The z of the wing an attack runs down (0 through the middle).
  float lane_ = 0;
  // This attack goes down the wing to cross; this one forgets the touchline.
  bool crossing_ = false;
  bool overrun_ = false;
  // Where the kick under way is aimed, and when it goes off.
  Vec3 kickAt_;
  double kickTime_ = 0;
  // The opponent the kick under way is to go off, and by how much the rebound is to turn.
  Handle<GameObject> offTarget_;
  float offTurn_ = 0;
  // Where each opponent was seen last.
  std::vector<std::pair<const GameObject*, Vec3>> seen_;
  // Where the corner is aimed, which way the thumb pushes, and how far off the aim was.
  Vec3 cornerTarget_;
  float cornerPush_ = 1;
  float cornerError_ = 0;
  // When the present corner was first and last seen.
  double cornerSince_ = 0;
  double cornerSeen_ = -1;
  double cornerCheck_ = 0;
  double shootUntil_ = -1;
  Vec3 lastBall_;
  Vec3 ballVelocity_;
  // The screen being walked and how many team presses have been made on it.
  std::string menuScene_;
  // The dialog whose goals were watched, and whose report was read.
  Handle<GameObject> watched_, read_;
  int menuPresses_ = 0;
};

}  // namespace sevens::sim
