/*
 * Computes eased progress from closed formulas and converts between curves and their content
 * names. Evaluate settles the two end points before choosing a formula, while ParseEase and
 * EaseName share one name table indexed by enumerator value. Nothing here keeps state.
 */
#include "engine/anim/ease.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "engine/base/math.h"

namespace sluice {
namespace {

// Sets how far the Back curves overshoot: with this value OutBack peaks at about 1.1, near t =
// 0.58.
constexpr float kBack = 1.70158f;

// Four parabolas that meet at 1, with low points of 0.75, 0.9375 and 0.984375 between the bounces.
// For t = 0.5 the second applies: t becomes about -0.045 and the result about 0.766.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
  if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Must stay in the order of the Ease enumerators, since an index here is cast to an Ease and back.
constexpr std::array<std::string_view, 15> kNames = {
    "Linear", "InSine", "OutSine", "InOutSine", "InQuad", "OutQuad", "InOutQuad", "InCubic",
    "OutCubic", "InOutCubic", "InBack", "OutBack", "InOutBack", "OutBounce", "OutElastic"};

// Sizes are compared first because std::equal reads b for the whole length of a. The casts are
// needed because tolower is undefined for negative char values.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

float Evaluate(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // Exact endpoints: loops and sequences rely on a tween landing precisely on its end value.
  if (t == 0.0f) return 0.0f;
  if (t == 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      const float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      constexpr float c = kBack * 1.525f;
      return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c + 1) * 2 * t - c)) / 2
                      : (std::pow(2 * t - 2, 2.0f) * ((c + 1) * (t * 2 - 2) + c) + 2) / 2;
    }
    case Ease::OutBounce: return OutBounce(t);
    case Ease::OutElastic:
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
  }
  // Reached only by a value outside the enumeration, which then behaves as Linear.
  return t;
}

Ease ParseEase(std::string_view name, bool* unknown) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (EqualsIgnoreCase(name, kNames[i])) {
      // Written on success too, so the caller need not preset the flag.
      if (unknown) *unknown = false;
      return static_cast<Ease>(i);
    }
  }
  if (unknown) *unknown = true;
  return Ease::Linear;
}

std::string_view EaseName(Ease ease) {
  const auto i = static_cast<size_t>(ease);
  return i < kNames.size() ? kNames[i] : kNames[0];
}

Ease Calm(Ease ease) {
  switch (ease) {
    case Ease::InBack: return Ease::InQuad;
    case Ease::InOutBack: return Ease::InOutQuad;
    case Ease::OutBack:
    case Ease::OutBounce:
    case Ease::OutElastic: return Ease::OutQuad;
    default: return ease;
  }
}

}  // namespace sluice
