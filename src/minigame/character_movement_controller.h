// The HUD's full-screen input panel: raises its press and release events while `isInteractive` is set.
// It takes the pointer only while interactive, so in a pin-pulling level (where nothing switches it on)
// every press goes through to the pins.
#pragma once

#include "core/event_manager.h"
#include "engine/ui/ui_element.h"

class CharacterMovementController : public sluice::UIElement {
 public:
  Multicast<> OnPointerUpEvent;
  Multicast<> OnPointerDownEvent;
  bool isInteractive = true;

  void Awake() override;
  void Update() override;
  void OnPointerDown() override;
  void OnPointerUp() override;
  void Deserialize(sluice::FieldReader& reader) override;
};
