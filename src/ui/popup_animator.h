// The open and close motions of a popup-type layer, registered on the layer's Animator for the triggers
// "OpenPopup" and "ClosePopup": the content pops in (scale with overshoot, fade) over a fading dim and
// shrinks out again, ending with the layer's OnLayerOpenDone / OnLayerCloseDone. The motions run in
// unscaled time, so popups open above the pause menu (time scale 0). Put it on the layer's root object.
#pragma once

#include "engine/anim/tween.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

class AbsUICanvas;

class PopupAnimator : public sluice::Component {
 public:
  sluice::Ref<sluice::GameObject> dim;  // optional backdrop with a CanvasGroup or a UIImage
  float openSeconds = 0.25f;
  float closeSeconds = 0.18f;
  float closedScale = 0.6f;  // the content's scale when fully closed

  void Awake() override;
  void Deserialize(sluice::FieldReader& reader) override;

 private:
  void Play(bool open);
  // The dim's fade as a 0..1 amount of its full opacity.
  float DimAmount() const;
  void SetDimAmount(float amount);

  AbsUICanvas* layer_ = nullptr;
  float dimFullAlpha_ = 1;
  sluice::Sequence motion_;
};
