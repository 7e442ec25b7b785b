/*
 * Writes a number into the label and runs a timed shake that Update plays and OnDisable cuts
 * short. A new value during a shake restarts it from the rest scale.
 */
#include "minigame/text_shake.h"

#include <charconv>
#include <cmath>

#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"

void TextShake::SetValue(int value) {
  transform().localScale = originalVector;
  if (sluice::TextRenderer* label = txtNumber.Get()) {
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    label->text.assign(digits, result.ptr);  // short enough to stay inside the string: no allocation
  }
  // A duration of zero or less starts no shake, so Update never divides by it.
  shakeLeft_ = shakeDuration > 0 ? shakeDuration : 0;
}

void TextShake::Update() {
  if (shakeLeft_ <= 0) return;
  shakeLeft_ -= engine().time.deltaTime;
  if (shakeLeft_ <= 0) {
    transform().localScale = originalVector;
    transform().localEulerAngles.z = 0;
    return;
  }
  const float t = 1 - shakeLeft_ / shakeDuration;  // 0 → 1 over the shake
  // Halfway through, the sine is 1, so a strength of 0.35 gives 1.35 times the rest scale.
  const float punch = 1 + shakeStrength * std::sin(t * sluice::kPi);
  transform().localScale = originalVector * punch;
  // Two full swings that fade to nothing.
  transform().localEulerAngles.z = 12 * std::sin(t * sluice::kPi * 4) * (1 - t);
}

void TextShake::OnDisable() {
  shakeLeft_ = 0;
  transform().localScale = originalVector;
  transform().localEulerAngles.z = 0;
}

void TextShake::Deserialize(sluice::FieldReader& r) {
  r.Field("txtNumber", txtNumber);
  r.Field("originalVector", originalVector);
  r.Field("shakeDuration", shakeDuration);
  r.Field("shakeStrength", shakeStrength);
}
