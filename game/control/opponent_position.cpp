#include "game/control/opponent_position.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/control/player_position.h"
#include "game/match/game_manager.h"

namespace sevens {
namespace {

constexpr const char* kStrikerClass = "AI_Striker";
constexpr const char* kStrikerSpot = "InitialPosition";

// The striker's class belongs to the computer's side; its restart spot is reached through the
// fields every game class registers, so the kick-off does not depend on how the striker plays.
const FieldInfo* SpotField(Engine& engine, const Component& striker) {
  const TypeInfo* type = engine.types().Find(striker.TypeName());
  if (!type) return nullptr;
  auto it = type->fields.find(kStrikerSpot);
  return it == type->fields.end() ? nullptr : &it->second;
}

}  // namespace

void OpponentPosition::Start() {
  if (InitialPositonTransform) {
    InitialPosition = InitialPositonTransform->transform().position();
    if (!playerScript) playerScript = InitialPositonTransform->GetComponentByName(kStrikerClass);
  }
  if (SecondaryPositonTransform) {
    SecondaryPosition = SecondaryPositonTransform->transform().position();
  }
  if (playerScript && !SpotField(engine(), *playerScript)) {
    Log::Warning(std::string("OpponentPosition: ") + std::string(playerScript->TypeName()) +
                 " registers no " + kStrikerSpot + "; the striker keeps its own restart spot");
  }
}

void OpponentPosition::GiveStrikerItsSpot(Vec3 spot) {
  Component* striker = playerScript.get();
  if (!striker) return;
  const FieldInfo* field = SpotField(engine(), *striker);
  if (!field) return;
  const TypeInfo* type = engine().types().Find(striker->TypeName());
  field->set(type->fromComponent(striker), Value(spot));
}

void OpponentPosition::FixedUpdate() {
  const bool userKicksOff = PlayerPosition::PlayerTurn;
  GiveStrikerItsSpot(userKicksOff ? InitialPosition : SecondaryPosition);

  GameManager* record = GameManager::SharedObject();
  if (userKicksOff || record->OneGoalMatch || !InitialPositonTransform) return;
  if (Distance(InitialPositonTransform->transform().position(), SecondaryPosition) < kOnSpot) {
    Log::Info("call game ready true");
    record->IsGameReady = true;
  }
}

}  // namespace sevens
