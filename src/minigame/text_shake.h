// The health number on a ball: shows a value and gives a short shake each time it changes. The shake is
// a brief punch of the label's scale with a wobble, back to `originalVector` at rest.
#pragma once

#include "engine/render/text_renderer.h"

class TextShake : public sluice::Component {
 public:
  sluice::Ref<sluice::TextRenderer> txtNumber;
  sluice::Vec3 originalVector{1, 1, 1};
  float shakeDuration = 0.18f;  // seconds
  float shakeStrength = 0.35f;  // extra scale at the peak

  void SetValue(int value);
  bool isShaking() const { return shakeLeft_ > 0; }

  void Update() override;
  void OnDisable() override;
  void Deserialize(sluice::FieldReader& reader) override;

 private:
  float shakeLeft_ = 0;
};
