// Stand-alone follow buttons: each listens to the button on its own object and, when clicked,
// carries out its network's follow action with its own reward. Two more of the same shape show
// the achievements and the leaderboards, which this game does not have.
#pragma once

#include <cstdint>

#include "engine/core/component.h"

namespace sevens {

// The shape they share: a click listener added at start, a click calls BuyClicked.
class FollowButtonHandler : public Component {
 public:
  int32_t RewardCoins = 0;

  void Start() override;
  virtual void BuyClicked() = 0;
};

class FBLikeHandler : public FollowButtonHandler {
  SEVENS_COMPONENT(FBLikeHandler)
  void BuyClicked() override;
};

class TwitterFollowHandler : public FollowButtonHandler {
  SEVENS_COMPONENT(TwitterFollowHandler)
  void BuyClicked() override;
};

class YoutubeSubscribeHandler : public FollowButtonHandler {
  SEVENS_COMPONENT(YoutubeSubscribeHandler)
  void BuyClicked() override;
};

class InstagramFollowHandler : public FollowButtonHandler {
  SEVENS_COMPONENT(InstagramFollowHandler)
  void BuyClicked() override;
};

class ShowAchHandler : public FollowButtonHandler {
  SEVENS_COMPONENT(ShowAchHandler)
  void BuyClicked() override;
};

class ShowLBHandler : public FollowButtonHandler {
  SEVENS_COMPONENT(ShowLBHandler)
  void BuyClicked() override;
};

}  // namespace sevens
