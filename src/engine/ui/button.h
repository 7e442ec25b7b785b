// A tap target: a press on it (or on the icons and labels inside it) and a release over it run its
// listeners, through the pointer router. While held down it shows a pressed look: its transform shrinks
// to `pressedScale` and its graphics darken by `pressedTint`, both undone on release.
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/ui_element.h"

namespace sluice {

class UIButton : public UIElement {
 public:
  bool interactable = true;  // false: the button still blocks presses but does nothing with them
  float pressedScale = 0.92f;
  float pressedTint = 0.15f;  // how much darker, 0..1

  void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
  void RemoveAllListeners() { listeners_.clear(); }
  void Click();  // runs the listeners as a tap would

  void OnPointerDown() override;
  void OnPointerUp() override;
  void OnPointerClick() override;
  bool HandlesPointerEvents() const override { return true; }
  void OnDisable() override;
  void Deserialize(FieldReader& reader) override;

 private:
  void EndPressedLook();

  std::vector<std::function<void()>> listeners_;
  bool pressedLook_ = false;
  Vec3 restScale_, pressedScale_;
};

}  // namespace sluice
