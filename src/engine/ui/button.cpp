#include "engine/ui/button.h"

#include "engine/scene/field_reader.h"

namespace sluice {

void UIButton::Click() {
  auto listeners = listeners_;  // a listener may change the list (or destroy this button)
  for (auto& fn : listeners) fn();
}

void UIButton::OnPointerDown() {
  if (!interactable || pressedLook_) return;
  restScale_ = transform().localScale;
  pressedScale_ = restScale_ * pressedScale;
  transform().localScale = pressedScale_;
  pressedLook_ = true;
}

void UIButton::OnPointerUp() { EndPressedLook(); }

void UIButton::OnPointerClick() {
  if (interactable) Click();
}

void UIButton::OnDisable() { EndPressedLook(); }

void UIButton::EndPressedLook() {
  if (!pressedLook_) return;
  pressedLook_ = false;
  // A tween that took over the scale meanwhile keeps it.
  if (transform().localScale == pressedScale_) transform().localScale = restScale_;
}

void UIButton::Deserialize(FieldReader& r) {
  UIElement::Deserialize(r);
  r.Field("interactable", interactable);
  r.Field("pressedScale", pressedScale);
  r.Field("pressedTint", pressedTint);
}

}  // namespace sluice
