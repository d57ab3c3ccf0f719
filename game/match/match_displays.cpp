#include "game/match/match_displays.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/ui_components.h"
#include "game/match/game_manager.h"
#include "game/match/pause_controller.h"

namespace sevens {
namespace {

constexpr Color kBehind{1, 0, 0, 1};

// The flags are rects of the score holder; a rect's local x is its anchored x.
void SetLocalX(Component& display, float x) {
  if (auto* rect = display.gameObject().GetComponent<UiRect>()) rect->anchoredPosition.x = x;
}

void SetText(Component& display, std::string text) {
  if (auto* label = display.gameObject().GetComponent<UiText>()) label->text = std::move(text);
}

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

void ScoreFieldController::FixedUpdate() {
  const GameManager& record = *GameManager::SharedObject();
  const std::string p = std::to_string(record.playerTeamGoals);
  const std::string o = std::to_string(record.opponentTeamGoals);
  if (playerGoals && oppositeGoals) {
    SetText(*this, record.IsFirstHalf ? p + " - " + o : o + " - " + p);
    return;
  }
  if (!playerGoals && !oppositeGoals) return;
  SetText(*this, playerGoals ? p : o);
  // The user's count is on the right in the first half; the view turns at half time.
  const bool onRight = playerGoals == record.IsFirstHalf;
  const float x = onRight ? kRightX : kLeftX;
  auto* rect = gameObject().GetComponent<UiRect>();
  if (rect && rect->anchoredPosition.x != x) rect->anchoredPosition.x = x;
}

void ScoreTimeGuiController::Update() {
  // Out of view (two screen heights up) while paused.
  const bool paused = PauseController::isPaused;
  const float y = paused ? 2.0f : 0.0f;
  if (transform().position().y != y) transform().setPosition({0, y, 0});
  // The retained UI places its rects by their anchors, whatever their transforms say, so the
  // move alone leaves the line in place: it is hidden as well, the panel and all it holds.
  auto* panel = gameObject().GetComponent<UiImage>();
  if (panel && panel->enabled() == paused) panel->setEnabled(!paused);
  for (Transform* child : transform().children()) {
    if (child->gameObject().activeSelf() == paused) child->gameObject().SetActive(!paused);
  }
}

void MatchResult::FixedUpdate() {
  const GameManager& record = *GameManager::SharedObject();
  const int p = record.playerTeamGoals;
  const int o = record.opponentTeamGoals;
  auto* label = gameObject().GetComponent<UiText>();
  if (!label) return;
  // Once red, it stays red.
  if (ourTeamScore && p < o) label->color = kBehind;
  if (ourTeamScore && opponentTeamScore) {
    label->text = std::to_string(p) + " - " + TwoDigits(o);
  } else {
    label->text = std::to_string(ourTeamScore ? p : o);
  }
}

void HalfInfoController::Start() { manager = GameManager::SharedObject(); }

void HalfInfoController::Update() { SetText(*this, manager->IsFirstHalf ? "1st" : "2nd"); }

void TimeFieldController::Update() {
  const GameManager& record = *GameManager::SharedObject();
  if (!record.IsGameReady) return;
  const int t = record.GameTime;
  // Two-digit minutes up to 09:59, then as many digits as the minutes need.
  const std::string minutes = (t < 600 ? "0" : "") + std::to_string(t / 60);
  SetText(*this, minutes + ":" + TwoDigits(t % 60));
}

void flag1script::Start() {
  if (auto* image = gameObject().GetComponent<UiImage>()) {
    image->sprite = GameManager::SharedObject()->PlayerTeamFlagSprite;
  }
}

void flag2script::Start() {
  if (auto* image = gameObject().GetComponent<UiImage>()) {
    image->sprite = GameManager::SharedObject()->OpponentTeamFlagSprite;
  }
}

void scoreFieldFlagePosition::Update() {
  SetLocalX(*this, GameManager::SharedObject()->IsFirstHalf ? kLeftX : kRightX);
}

void scorefieldFlagePosition2::Update() {
  SetLocalX(*this, GameManager::SharedObject()->IsFirstHalf ? scoreFieldFlagePosition::kRightX
                                                            : scoreFieldFlagePosition::kLeftX);
}

}  // namespace sevens
