// Easing curves shared by tweens, skeleton keyframes and content: t in [0,1] maps to eased progress.
#pragma once

#include <string_view>

namespace sluice {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InBack, OutBack, InOutBack,
  OutBounce,
  OutElastic,
};

// Evaluate(e, 0) == 0 and Evaluate(e, 1) == 1 for every curve; Back and Elastic overshoot in between.
// t is clamped to [0,1].
float Evaluate(Ease ease, float t);
// The curve without overshoot or bounce that goes the same way (reduced motion): Back, Bounce and Elastic
// become Quad; the rest stay.
Ease Calm(Ease ease);

// Content names are the enumerator names ("OutQuad"), case-insensitive. An unknown name yields Linear and
// sets *unknown (when given) so the caller can report it.
Ease ParseEase(std::string_view name, bool* unknown = nullptr);
std::string_view EaseName(Ease ease);

}  // namespace sluice
