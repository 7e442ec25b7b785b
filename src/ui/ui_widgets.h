// Small helpers used inside layer templates: child canvases drawn at an offset from their layer's order,
// elements that shrink on screens narrower or shorter than the reference, the bouncing button, and the
// hook that hands a stand-alone canvas to the UI camera.
#pragma once

#include <functional>

#include "engine/anim/tween.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/ui/ui.h"

class UIChildCanvas : public sluice::Component {
 public:
  int addOrder = 0;
  // Sets this element's canvas (or particle effect) order to parentOrder + addOrder.
  void ResetOrder(int parentOrder);
  void Deserialize(sluice::FieldReader& reader) override;
};

class UIScaleToFit : public sluice::Component {
 public:
  sluice::Ref<sluice::CanvasScaler> canvasScale;
  sluice::UIElement* rectransformObject = nullptr;
  void Start() override;
  void Deserialize(sluice::FieldReader& reader) override;
};

class ExtendButton : public sluice::Component {
 public:
  sluice::UIButton* button = nullptr;
  float delayAnim = 0.35f;
  sluice::Vec3 vectorScale{0.1f, 0.1f, 0.1f};
  std::function<void()> baseAction;
  sluice::CanvasGroup* canvasGroup = nullptr;
  bool isInited = false;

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

class CanvasObj_control : public sluice::Component {
 public:
  sluice::UICanvas* UI_Canvas = nullptr;
  void Awake() override;
};
