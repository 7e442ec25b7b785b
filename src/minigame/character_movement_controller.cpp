#include "minigame/character_movement_controller.h"

#include "engine/scene/field_reader.h"

void CharacterMovementController::Awake() { raycastTarget = isInteractive; }

// The switch is a plain field; the hit test follows it from the next frame on.
void CharacterMovementController::Update() { raycastTarget = isInteractive; }

void CharacterMovementController::OnPointerDown() {
  if (isInteractive) OnPointerDownEvent.Invoke();
}

void CharacterMovementController::OnPointerUp() {
  if (isInteractive) OnPointerUpEvent.Invoke();
}

void CharacterMovementController::Deserialize(sluice::FieldReader& r) {
  UIElement::Deserialize(r);
  r.Field("isInteractive", isInteractive);
}
