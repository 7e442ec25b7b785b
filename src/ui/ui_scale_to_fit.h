// Shrinks an element once, at start, on screens narrower (match height) or shorter (match width) than the
// canvas scaler's reference aspect; it never grows.
#pragma once

#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/ui.h"

class UIScaleToFit : public sluice::Component {
 public:
  sluice::Ref<sluice::CanvasScaler> canvasScale;
  sluice::UIElement* rectransformObject = nullptr;

  // The factor for a screen of `screen` pixels: 1 when the element stays as it is.
  static float FitFactor(const sluice::CanvasScaler& scaler, sluice::Vec2 screen);
  void Start() override;
  void Deserialize(sluice::FieldReader& reader) override;
};
