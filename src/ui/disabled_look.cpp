#include "ui/disabled_look.h"

#include <vector>

#include "engine/ui/ui.h"

namespace DisabledLook {

sluice::Color Grey(sluice::Color c) {
  // Lightness as the eye weighs the channels, pulled towards the middle so a white label stays readable on
  // a greyed face without glaring.
  const float luma = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
  const float grey = 0.35f + 0.5f * luma;
  return {grey, grey, grey, c.a};
}

void Apply(sluice::UIButton& button) {
  button.interactable = false;
  std::vector<sluice::UIImage*> images;
  button.gameObject().GetComponentsInChildren(images, true);
  for (sluice::UIImage* image : images) {
    image->color = Grey(image->color);
    image->colorBottom = Grey(image->colorBottom);
    image->outlineColor = Grey(image->outlineColor);
  }
  std::vector<sluice::UIText*> labels;
  button.gameObject().GetComponentsInChildren(labels, true);
  for (sluice::UIText* label : labels) {
    label->color = Grey(label->color);
    label->outlineColor = Grey(label->outlineColor);
    label->shadowColor = Grey(label->shadowColor);
  }
}

}  // namespace DisabledLook
