/*
 * Describes the computer players, both keepers, their goal kicks and the miss triggers to the type
 * registry. Members of a shared base are listed once in a template, which is run for each concrete
 * class so that each gets the full set under its own type. RegisterAiTypes then chains on what a
 * class has alone, such as its player lists and formation slots.
 */
#include "game/ai/ai_types.h"

#include <cstdint>

#include "game/ai/ai_defender_script.h"
#include "game/ai/ai_midfielder_script.h"
#include "game/ai/ai_striker.h"
#include "game/ai/goal_kick.h"
#include "game/ai/goalkeeper.h"
#include "game/match/ball_script.h"

namespace sevens {
namespace {

// A member of a shared base, as a member of the registered class.
template <class T, class Base, class M>
M T::*As(M Base::*member) {
  // The language converts a pointer to a base member into one for a derived class implicitly, and
  // refuses at compile time if T does not derive from Base. M may be a data or a function type, so
  // fields and methods share this helper: As<AI_Striker>(&P::goal) becomes a member pointer of
  // AI_Striker.
  return member;
}

// Lists of transforms read as their length.
template <class T>
auto Count(TransformList T::*list) {
  // The lambda keeps the member pointer, not the list, so the length is taken at each read: a list
  // that grows from two players to three reads 2, then 3.
  return [list](T& t) { return static_cast<int64_t>((t.*list).size()); };
}

// A member added to AI_OutfieldPlayer and listed here appears on strikers, midfielders and
// defenders alike.
template <class T>
TypeBuilder<T> RegisterOutfield(TypeRegistry& types) {
  using P = AI_OutfieldPlayer;
  TypeBuilder<T> b = types.Register<T>();
  b.Property("opponents", Count(As<T>(&P::opponents)))
      .Field("goal", As<T>(&P::goal))
      .Field("moveSpeed", As<T>(&P::moveSpeed))
      .Field("InitialPosition", As<T>(&P::InitialPosition))
      .Field("targetPosition", As<T>(&P::targetPosition))
      .Field("FootBall", As<T>(&P::FootBall))
      .Field("FootBallScript", As<T>(&P::FootBallScript))
      .Field("zOffset", As<T>(&P::zOffset))
      .Field("xOffset", As<T>(&P::xOffset))
      .Field("timeToPass", As<T>(&P::timeToPass))
      .Field("waitForPass", As<T>(&P::waitForPass))
      .Field("isMoving", As<T>(&P::isMoving))
      .Field("lastTime", As<T>(&P::lastTime))
      .Field("AttackTime", As<T>(&P::AttackTime))
      .Field("Attack", As<T>(&P::Attack))
      .Method("ControllablePlayer", As<T>(&P::ControllablePlayer))
      .Method("HasTheBall", As<T>(&P::HasTheBall))
      .Method("TeamHasTheBall", As<T>(&P::TeamHasTheBall))
      .Method("MoveForward", As<T>(&P::MoveForward))
      .Method("MoveTowardsTheBall", As<T>(&P::MoveTowardsTheBall))
      .Method("MoveForGoal", As<T>(&P::MoveForGoal))
      .Method("WaitForPass", As<T>(&P::WaitForPass))
      .Method("OpponentNearBy", As<T>(&P::OpponentNearBy))
      // The two routines: calling either starts one, as the frame's ball play does.
      .Method("MakeAPass", As<T>(&P::StartMakeAPass))
      .Method("KickTheBall", As<T>(&P::StartKickTheBall));
  // Returned so that the caller can go on adding the members that only this class has.
  return b;
}

// Returns nothing, unlike the outfield version, because neither keeper class adds members of its
// own here.
template <class T>
void RegisterKeeper(TypeRegistry& types) {
  using K = Goalkeeper;
  types.Register<T>()
      .Field("LeftHand", As<T>(&K::LeftHand))
      .Field("FootBall", As<T>(&K::FootBall))
      .Field("ballScript", As<T>(&K::ballScript))
      .Field("playStandAnimation", As<T>(&K::playStandAnimation))
      .Field("InitialPosition", As<T>(&K::InitialPosition))
      .Field("InitialRotation", As<T>(&K::InitialRotation))
      .Field("timeSinceCaught", As<T>(&K::timeSinceCaught));
}

template <class T>
TypeBuilder<T> RegisterGoalKick(TypeRegistry& types) {
  using G = GolieKick;
  TypeBuilder<T> b = types.Register<T>();
  // The two flags together tell the stage: both false before set-up, kickTheBall alone during the
  // run-up, both true after the kick until Finish clears them.
  b.Field("kickTheBall", As<T>(&G::kickTheBall))
      .Field("ballKicked", As<T>(&G::ballKicked))
      .Field("ballPosition", As<T>(&G::ballPosition))
      .Field("FootBall", As<T>(&G::FootBall))
      .Field("ballScript", As<T>(&G::ballScript));
  return b;
}

template <class T>
void RegisterMissTrigger(TypeRegistry& types) {
  // Golie may be null: the trigger then still stops the ball but starts no goal kick.
  types.Register<T>()
      .Field("ballScript", As<T>(&GoalMissTrigger::ballScript))
      .Field("Golie", As<T>(&GoalMissTrigger::Golie));
}

}  // namespace

void RegisterAiTypes(TypeRegistry& types) {
  // The slot flags are statics, so one value serves all strikers; the midfielders' and defenders'
  // flags of the same names are separate variables.
  RegisterOutfield<AI_Striker>(types)
      .Property("strikers", Count(&AI_Striker::strikers))
      .Static("Position1Available", &AI_Striker::Position1Available)
      .Static("Position2Available", &AI_Striker::Position2Available)
      .Static("Position3Available", &AI_Striker::Position3Available)
      .Static("Position4Available", &AI_Striker::Position4Available);
  RegisterOutfield<AI_MidfielderScript>(types)
      .Property("midfielders", Count(&AI_MidfielderScript::midfielders))
      .Static("Position1Available", &AI_MidfielderScript::Position1Available)
      .Static("Position2Available", &AI_MidfielderScript::Position2Available)
      .Static("Position3Available", &AI_MidfielderScript::Position3Available)
      .Static("Position4Available", &AI_MidfielderScript::Position4Available);
  // Defenders have three slots where the other two classes have four, and two lists because they
  // pass to midfielders as well.
  RegisterOutfield<AI_DefenderScript>(types)
      .Property("defenders", Count(&AI_DefenderScript::defenders))
      .Property("midfielders", Count(&AI_DefenderScript::midfielders))
      .Static("Position1Available", &AI_DefenderScript::Position1Available)
      .Static("Position2Available", &AI_DefenderScript::Position2Available)
      .Static("Position3Available", &AI_DefenderScript::Position3Available);

  RegisterKeeper<PlayerGolie>(types);
  RegisterKeeper<OpponentGolie>(types);
  RegisterGoalKick<PlayerGolieKick>(types);
  // Needs no As, being declared in the class itself. Called by name it skips the one-second wait
  // that follows a kick, but still leaves play stopped when a one-goal match is decided.
  RegisterGoalKick<OpponentGolieKick>(types).Method("StartPlay", &OpponentGolieKick::StartPlay);
  RegisterMissTrigger<PlayerGoalMissTrigger>(types);
  RegisterMissTrigger<OpponentGoalMissTrigger>(types);
}

}  // namespace sevens
