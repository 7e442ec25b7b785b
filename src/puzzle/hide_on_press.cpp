/*
 * Polls the pointer every frame and deactivates its own object on a press.
 */
#include "puzzle/hide_on_press.h"

#include "engine/scene/engine.h"

void HideOnPress::Update() {
  if (engine().input.pointerPressed()) gameObject().SetActive(false);
}
