// A full-screen ad of the local ads service, over every screen: the rewarded video (an animated promotion
// with a countdown) and the app-open ad. It plays in real time, since the game behind it is paused. When
// the countdown ends the close button appears and the ad counts as watched; the skip button, shown until
// then, leaves early and the ad counts as not watched.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/ui/ui.h"

class AdOverlay : public sluice::Component {
 public:
  float duration = 6;  // seconds until the ad has been watched
  std::string countdownFormat = "Reward in {0}";
  std::string doneText = "Reward earned!";
  std::string countdownFormatId, doneTextId;  // their texts in the player's language; the two above are English
  sluice::Ref<sluice::UIText> txtCountdown;
  sluice::Ref<sluice::UIImage> progressFill;  // a horizontal fill: the share of the ad played
  sluice::Ref<sluice::UIButton> btnCloseAd;
  sluice::Ref<sluice::UIButton> btnSkipAd;

  std::function<void()> onWatched;             // the countdown has ended
  std::function<void(bool watched)> onClosed;  // the player left; the overlay goes away

  bool watched() const { return watched_; }

  void Start() override;
  void Update() override;
  void Deserialize(sluice::FieldReader& reader) override;

 private:
  void Refresh();
  void Leave();
  float elapsed_ = 0;
  bool watched_ = false;
  bool left_ = false;
};
