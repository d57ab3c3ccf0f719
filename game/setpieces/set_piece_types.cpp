/*
 * Registers the corner and throw-in classes, with their fields, properties and callable methods,
 * in the type registry. The work is layered: RegisterHandler adds what every handler has,
 * RegisterCorner and RegisterFoul add their own kind's members, and RegisterButton adds the button
 * of the user's two handlers. Each layer passes on the same TypeBuilder, so a class is registered
 * once and then extended.
 */
#include "game/setpieces/set_piece_types.h"

#include <cstdint>
#include <sstream>
#include <string>

#include "game/ai/ai_midfielder_script.h"
#include "game/control/player.h"
#include "game/match/ball_script.h"
#include "game/setpieces/foul_trigger_controller.h"
#include "game/setpieces/o_corner_kick_handler.h"
#include "game/setpieces/o_corner_trigger_controller.h"
#include "game/setpieces/opponent_foul_handler.h"
#include "game/setpieces/p_corner_kick_handler.h"
#include "game/setpieces/p_corner_trigger_controller.h"
#include "game/setpieces/player_foul_handler.h"

namespace sevens {
namespace {

// A member of a shared base, as a member of the registered class.
template <class T, class Base, class M>
M T::*As(M Base::*member) {
  // The language converts a pointer to a base member into one of a derived class implicitly. The
  // explicit T is needed because `&T::ballScript` for an inherited member still has the base's
  // type.
  return member;
}

// The button's rect reads as "(x, y, width, height)".
template <class T>
std::string RectText(const T& handler) {
  // A rect at 10, 20 of 64 by 48 reads "(10, 20, 64, 48)".
  const GuiRect& r = handler.passButtonRect;
  std::ostringstream text;
  text << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
  return text.str();
}

// T must derive from SetPieceHandler and have its own playerScript, which the shared base lacks;
// that field is therefore named through T, without As.
template <class T>
TypeBuilder<T> RegisterHandler(TypeRegistry& types) {
  using H = SetPieceHandler;
  // The builder is returned so that callers can go on adding members to this type.
  TypeBuilder<T> b = types.Register<T>();
  b.Field("ballScript", As<T>(&H::ballScript))
      .Field("FootBall", As<T>(&H::FootBall))
      // The tagged list reads as its length.
      .Property("players", [](T& t) { return static_cast<int64_t>(t.players.size()); })
      .Field("player1", As<T>(&H::player1))
      .Field("player2", As<T>(&H::player2))
      .Field("player3", As<T>(&H::player3))
      .Field("player4", As<T>(&H::player4))
      .Field("throwing", As<T>(&H::throwing))
      .Field("playerScript", &T::playerScript);
  return b;
}

// The script-side name KickRoutine calls the class's StartKickRoutine, so T must provide that
// method.
template <class T>
TypeBuilder<T> RegisterCorner(TypeRegistry& types) {
  TypeBuilder<T> b = RegisterHandler<T>(types);
  b.Field("mCam", As<T>(&CornerKickHandler::mCam))
      .Field("sCam", As<T>(&CornerKickHandler::sCam))
      .Method("KickRoutine", &T::StartKickRoutine);
  return b;
}

// As for corners, ThrowRoutine is the outside name of StartThrowRoutine.
template <class T>
TypeBuilder<T> RegisterFoul(TypeRegistry& types) {
  TypeBuilder<T> b = RegisterHandler<T>(types);
  b.Field("foulWall1", As<T>(&FoulHandler::foulWall1))
      .Field("foulWall2", As<T>(&FoulHandler::foulWall2))
      .Field("LeftHand", As<T>(&FoulHandler::LeftHand))
      .Method("ThrowRoutine", &T::StartThrowRoutine);
  return b;
}

// Works on the caller's builder by reference; T needs the button's fields and a passButtonRect for
// RectText.
template <class T>
void RegisterButton(TypeBuilder<T>& b) {
  b.Field("passButton", &T::passButton)
      .Field("passButtonSel", &T::passButtonSel)
      .Field("passButtonPressed", &T::passButtonPressed)
      .Property("passButtonRect", RectText<T>);
}

template <class T>
void RegisterCornerTrigger(TypeRegistry& types) {
  types.Register<T>()
      .Field("ballScript", As<T>(&CornerTriggerController::ballScript))
      .Field("Golie", As<T>(&CornerTriggerController::Golie));
}

}  // namespace

// The names given here are what callers look up, so renaming a C++ member need not change them,
// while changing a string does.
void RegisterSetPieceTypes(TypeRegistry& types) {
  RegisterCornerTrigger<PCornerTriggerController>(types);
  RegisterCornerTrigger<OCornerTriggerController>(types);
  types.Register<FoulTriggerController>().Field("ballScript", &FoulTriggerController::ballScript);

  // The builder is kept in a variable because RegisterButton takes a non-const reference, which
  // cannot bind to a temporary.
  TypeBuilder<PCornerKickHandler> userCorner = RegisterCorner<PCornerKickHandler>(types);
  RegisterButton(userCorner);
  RegisterCorner<OCornerKickHandler>(types);

  TypeBuilder<PlayerFoulHandler> userThrow = RegisterFoul<PlayerFoulHandler>(types);
  RegisterButton(userThrow);
  userThrow.Field("foulTime", &PlayerFoulHandler::foulTime)
      .StaticMethod("MayTurnLeft", &PlayerFoulHandler::MayTurnLeft)
      .StaticMethod("MayTurnRight", &PlayerFoulHandler::MayTurnRight);
  RegisterFoul<OpponentFoulHandler>(types);
}

}  // namespace sevens
