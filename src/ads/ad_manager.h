// The ad controller on the director's object. It starts the local ad service in its own start step.
// Until that service exists no rewarded video is ever ready, so every video path shows its no-video popup.
#pragma once

#include "core/event_manager.h"
#include "engine/scene/game_object.h"

class AdManager : public sluice::Component {
 public:
  // Listeners called once the player has earned a video's reward.
  Multicast<> RewardCallBack;

  bool IsAvailableRewardAds() const { return false; }
  void RequestReward() {}
  void ShowReward() {}
};
