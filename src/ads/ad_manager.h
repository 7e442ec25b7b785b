// The ad controller on the director's object: the calls the screens make for rewarded videos and the lobby
// banner. No ad service is connected yet, so no video is ever ready: screens take their "no video" path,
// and the banner calls only leave a line in the debug log.
#pragma once

#include "core/event_manager.h"
#include "engine/scene/game_object.h"

class AdManager : public sluice::Component {
 public:
  // The listeners to call when the player has earned a reward.
  Multicast<> RewardCallBack;

  bool IsAvailableRewardAds() const { return false; }
  void RequestReward();
  void ShowReward();
  void ShowBanner();
  void HideBanner();
};
