// The swipe hint: a hand that swings between two corner points for as long as its object is shown.
#pragma once

#include "engine/anim/ease.h"
#include "engine/anim/tween.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

class HandPointSwipeTutorial : public sluice::Component {
 public:
  sluice::Ref<sluice::GameObject> handpointTransf;
  sluice::Ref<sluice::GameObject> transfLeftCorner;
  sluice::Ref<sluice::GameObject> transfRightCorner;
  sluice::Ease easeType = sluice::Ease::InOutSine;
  sluice::LoopType loopType = sluice::LoopType::Restart;
  sluice::Sequence sequenceTutorial;

  void OnEnable() override;
  void Deserialize(sluice::FieldReader& reader) override;
};
