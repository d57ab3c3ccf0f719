/*
 * Lists members of the game's component classes with a TypeRegistry, so that scripts can reach
 * them by name. RegisterControlTypes goes through the classes in turn, each in one chain that
 * starts with Register and adds its fields, statics, properties and methods. Most entries point
 * straight at the C++ member. Rectangles, boundaries and lists go through getters instead, which
 * use the text helpers at the top to describe the state at the moment of reading.
 */
#include "game/control/control_types.h"

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/render/camera.h"
#include "game/ai/ai_striker.h"
#include "game/control/joystick.h"
#include "game/control/opponent_position.h"
#include "game/control/player.h"
#include "game/control/player_position.h"
#include "game/control/presentation.h"
#include "game/match/ball_script.h"
#include "game/match/goal_celebration.h"
#include "game/match/goal_triggers.h"

namespace sevens {
namespace {

// Records and lists have no value of their own in scripts; they read as text.
std::string Number(float v) { return FormatValue(Value(static_cast<double>(v))); }

// The order is x, y, width, height, so the last two numbers are a size and not the opposite
// corner.
std::string RectText(const Rect& r) {
  return "(" + Number(r.x) + ", " + Number(r.y) + ", " + Number(r.width) + ", " + Number(r.height) +
         ")";
}

// An empty handle reads as "none", so the other names keep their places in the list; the test also
// has to come before name() is called through the handle. An empty list gives an empty text.
std::string Names(const std::vector<Handle<GameObject>>& objects) {
  std::string out;
  for (const Handle<GameObject>& o : objects) {
    if (!out.empty()) out += ", ";
    out += o ? o->name() : "none";
  }
  return out;
}

// The separator goes in front of a text once the output holds something, so three texts read "a,
// b, c" with no comma at the end.
std::string Texts(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& t : texts) out += (out.empty() ? "" : ", ") + t;
  return out;
}

}  // namespace

// The compiler checks the member pointers but not the quoted names. Renaming a member breaks the
// build here, while a changed string still compiles and only fails whoever looks up the old name.
// Keep the strings exactly as they stand, unusual spellings included. Since member pointers need
// full class definitions, a newly registered class also needs its header above.
void RegisterControlTypes(TypeRegistry& types) {
  // touchZone, defaultRect and guiBoundary are given a getter and no setter, so their text cannot
  // be used to change the rectangle. enumeratedJoysticks is a static, one value for all joysticks.
  types.Register<Joystick>()
      .Field("touchPad", &Joystick::touchPad)
      .Field("touchPadPressed", &Joystick::touchPadPressed)
      .Field("touchPadReleased", &Joystick::touchPadReleased)
      .Property("touchZone", [](Joystick& j) { return RectText(j.touchZone); })
      .Field("maximumOffset", &Joystick::maximumOffset)
      .Field("deadZone", &Joystick::deadZone)
      .Field("normalize", &Joystick::normalize)
      .Field("roundVertical", &Joystick::roundVertical)
      .Field("roundHorizontal", &Joystick::roundHorizontal)
      .Field("roundThreshold", &Joystick::roundThreshold)
      .Field("position", &Joystick::position)
      .Field("tapCount", &Joystick::tapCount)
      .Property("defaultRect", [](Joystick& j) { return RectText(j.defaultRect); })
      .Field("lastFingerId", &Joystick::lastFingerId)
      .Field("tapTimeWindow", &Joystick::tapTimeWindow)
      .Field("fingerDownPos", &Joystick::fingerDownPos)
      .Property("guiBoundary",
                [](Joystick& j) {
                  const Boundary& b = j.guiBoundary;
                  // Two corners, each in its own brackets: a boundary from 0, 0 to 20, 10 reads as
                  // ((0, 0), (20, 10)). Unlike RectText, the second pair is the maximum and not a
                  // size.
                  return "((" + Number(b.min.x) + ", " + Number(b.min.y) + "), (" +
                         Number(b.max.x) + ", " + Number(b.max.y) + "))";
                })
      .Field("guiTouchOffset", &Joystick::guiTouchOffset)
      .Field("guiCenter", &Joystick::guiCenter)
      .Static("enumeratedJoysticks", &Joystick::enumeratedJoysticks)
      .Method("ResetJoystick", &Joystick::ResetJoystick)
      .Method("IsFingerDown", &Joystick::IsFingerDown)
      .Method("LatchedFinger", &Joystick::LatchedFinger)
      .Method("Disable", &Joystick::Disable)
      .Method("RoundPosition", &Joystick::RoundPosition);
  // joystickTexture is a list of texts and goes through Texts. joyStickPosition is shared by all
  // instances.
  types.Register<joyStickTextControler>()
      .Property("joystickTexture",
                [](joyStickTextControler& c) { return Texts(c.joystickTexture); })
      .Field("backgroundTexture", &joyStickTextControler::backgroundTexture)
      .Static("joyStickPosition", &joyStickTextControler::joyStickPosition);

  // ballGetableDistance, waitForPass and noControls are statics, so setting one changes it for
  // every player at once. The flag waitForPass and the method waitForPassMethod are separate
  // entries. ControllablePlayer is a C++ method offered as a property, and it yields a handle to
  // the game object that the player belongs to, not the Player itself.
  types.Register<Player>()
      .Field("playerType", &Player::playerType)
      .Field("moveSpeed", &Player::moveSpeed)
      .Field("isMoving", &Player::isMoving)
      .Field("progress", &Player::progress)
      .Field("sprintStamina", &Player::sprintStamina)
      .Field("lastTackleTime", &Player::lastTackleTime)
      .Field("sprintButtonPressed", &Player::sprintButtonPressed)
      .Field("initialPosition", &Player::initialPosition)
      .Field("targetPosition", &Player::targetPosition)
      .Field("theBall", &Player::theBall)
      .Field("theBallScript", &Player::theBallScript)
      .Property("players", [](Player& p) { return Names(p.players); })
      .Field("highlight", &Player::highlight)
      .Static("ballGetableDistance", &Player::ballGetableDistance)
      .Static("waitForPass", &Player::waitForPass)
      .Static("noControls", &Player::noControls)
      .Property("ControllablePlayer",
                [](Player& p) { return Handle<GameObject>(&p.ControllablePlayer()->gameObject()); })
      .Method("HasTheBall", &Player::HasTheBall)
      .Method("MoveTowardsTheBall", &Player::MoveTowardsTheBall)
      .Method("MoveForward", &Player::MoveForward)
      .Method("PassBtnClick", &Player::PassBtnClick)
      .Method("waitForPassMethod", &Player::waitForPassMethod)
      .Method("ShootBtnClick", &Player::ShootBtnClick)
      .Method("TackleBtnClick", &Player::TackleBtnClick);

  // PlayerTurn and FirstPassClick are held once for the class; the other fields belong to each
  // instance.
  types.Register<PlayerPosition>()
      .Static("PlayerTurn", &PlayerPosition::PlayerTurn)
      .Static("FirstPassClick", &PlayerPosition::FirstPassClick)
      .Field("InitialPositonTransform", &PlayerPosition::InitialPositonTransform)
      .Field("SecondaryPositonTransform", &PlayerPosition::SecondaryPositonTransform)
      .Field("InitialPosition", &PlayerPosition::InitialPosition)
      .Field("SecondaryPosition", &PlayerPosition::SecondaryPosition)
      .Field("playerScript", &PlayerPosition::playerScript)
      .Field("passingPlayer", &PlayerPosition::passingPlayer)
      .Field("ball", &PlayerPosition::ball)
      .Method("FirstPass", &PlayerPosition::FirstPass);
  // playerScript goes through a getter here, though PlayerPosition registers its own as a plain
  // field. The lambda returns by value, so the caller gets a copy of what is stored.
  types.Register<OpponentPosition>()
      .Field("InitialPositonTransform", &OpponentPosition::InitialPositonTransform)
      .Field("SecondaryPositonTransform", &OpponentPosition::SecondaryPositonTransform)
      .Field("InitialPosition", &OpponentPosition::InitialPosition)
      .Field("SecondaryPosition", &OpponentPosition::SecondaryPosition)
      .Property("playerScript", [](OpponentPosition& o) { return o.playerScript; });

  // This class and the next share several member names, but each registration stands alone: a
  // member added to one chain does not appear in the other.
  types.Register<PGTController>()
      .Field("lastTriggerTime", &PGTController::lastTriggerTime)
      .Field("Golie", &PGTController::Golie)
      .Field("ballScript", &PGTController::ballScript)
      .Field("starterPlayer", &PGTController::starterPlayer)
      .Method("FinishMatch", &PGTController::FinishMatch);
  types.Register<OGTController>()
      .Field("Golie", &OGTController::Golie)
      .Field("ballScript", &OGTController::ballScript)
      .Field("lastTriggerTime", &OGTController::lastTriggerTime)
      .Method("CountGoal", &OGTController::CountGoal)
      .Method("FinishMatch", &OGTController::FinishMatch)
      .Method("StartPlay", &OGTController::StartPlay);
  // The + turns the lambda into a plain function pointer. It reads `manager` whenever it is
  // called, so an instance set after registration is still found. PlayCeleberation needs no
  // instance, while ResetCelebration is called on one.
  types.Register<GoalCeleberationManager>()
      .Singleton(+[] { return GoalCeleberationManager::manager; })
      .Field("globlePlayerIndex", &GoalCeleberationManager::globlePlayerIndex)
      .Field("mCamera", &GoalCeleberationManager::mCamera)
      .Property("players", [](GoalCeleberationManager& m) { return Names(m.players); })
      .StaticMethod("PlayCeleberation", &GoalCeleberationManager::PlayCeleberation)
      .Method("ResetCelebration", &GoalCeleberationManager::ResetCelebration);

  types.Register<CPlayerScript>()
      .Field("InitialPosition", &CPlayerScript::InitialPosition)
      .Method("AnimatePlayer", &CPlayerScript::AnimatePlayer)
      .Method("Reset", &CPlayerScript::Reset);
  types.Register<aaa>()
      .Field("pivot", &aaa::pivot)
      .Field("x", &aaa::x)
      .Field("y", &aaa::y)
      .Field("z", &aaa::z);
  types.Register<pointTheTargetForTank>()
      .Field("model", &pointTheTargetForTank::model)
      .Field("player", &pointTheTargetForTank::player)
      .Field("positionPlayer", &pointTheTargetForTank::positionPlayer);
  types.Register<animationControllernew>()
      .Field("anim", &animationControllernew::anim)
      .Method("increaseForAnimation", &animationControllernew::increaseForAnimation);
  // Registered without members: this makes the type itself known to the registry but lists no
  // field or method for it.
  types.Register<ComputerPlayer>();
}

}  // namespace sevens
