// A button that bounces when tapped, plays the tap sound and ignores further taps (faded to 0.7) until the
// bounce ends; then it runs its optional action.
#pragma once

#include <functional>

#include "engine/anim/tween.h"
#include "engine/scene/game_object.h"
#include "engine/ui/ui.h"

class ExtendButton : public sluice::Component {
 public:
  sluice::UIButton* button = nullptr;
  float delayAnim = 0.35f;
  sluice::Vec3 vectorScale{0.1f, 0.1f, 0.1f};
  std::function<void()> baseAction;
  sluice::CanvasGroup* canvasGroup = nullptr;
  bool isInited = false;

  // Replaces the action run when the bounce ends (a null callback changes nothing).
  void AddListener(std::function<void()> callback);
  void SetInteraction(bool isInteraction);
  void Awake() override;
  void Deserialize(sluice::FieldReader& reader) override;

 private:
  void Init();
  void PerformActionAnimation();
  void ActionActive();
  sluice::TweenHandle punch_;
};
