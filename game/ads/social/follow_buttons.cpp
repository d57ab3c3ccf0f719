/*
 * Start registers a click listener, and a click then reaches the subclass's BuyClicked, which
 * hands its own RewardCoins to the shared AdManager. The achievement and leaderboard handlers take
 * the same path but pass no reward.
 */
#include "game/ads/social/follow_buttons.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/ui_components.h"
#include "game/ads/ad_manager.h"

namespace sevens {
namespace {

// Read at each click, so a manager created after Start is still found. On null the warning is
// already logged and callers just skip.
AdManager* Manager() {
  if (!AdManager::instance) Log::Warning("no AdManager: the button's action is skipped");
  return AdManager::instance;
}

}  // namespace

void FollowButtonHandler::Start() {
  auto* button = gameObject().GetComponent<UiButton>();
  if (!button) {
    Log::Warning("no button on " + gameObject().name() + " to listen to");
    return;
  }
  // Captures a handle instead of a bare this, since the listener is not removed when this
  // component goes.
  button->onClick.AddListener([self = Handle<FollowButtonHandler>(this)] {
    if (self) self->BuyClicked();
  });
}

void FBLikeHandler::BuyClicked() {
  if (AdManager* m = Manager()) m->FBLike(RewardCoins);
}

void TwitterFollowHandler::BuyClicked() {
  if (AdManager* m = Manager()) m->TwitterFollow(RewardCoins);
}

void YoutubeSubscribeHandler::BuyClicked() {
  if (AdManager* m = Manager()) m->YoutubeSubscribe(RewardCoins);
}

void InstagramFollowHandler::BuyClicked() {
  if (AdManager* m = Manager()) m->InstagramFollow(RewardCoins);
}

void ShowAchHandler::BuyClicked() {
  Log::Info("--- Show Achievements click");
  if (AdManager* m = Manager()) m->ShowAchievements();
}

void ShowLBHandler::BuyClicked() {
  Log::Info("--- Show Leaderboards click");
  if (AdManager* m = Manager()) m->ShowLeaderBoards();
}

}  // namespace sevens
