/*
 * Combines the fade of the canvases and groups above an object with the tint of a held button,
 * looked up through the pointer router.
 */
#include "engine/ui/paint.h"

#include "engine/scene/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_router.h"

namespace sluice {

UIPaint PaintOf(const GameObject& object) {
  UIPaint paint{CanvasAlpha(object), 1};
  const auto* button = dynamic_cast<const UIButton*>(object.engine().pointerRouter().pressedElement());
  if (!button || !button->interactable) return paint;
  for (const Transform* t = &object.transform(); t; t = t->parent())
    if (&t->gameObject() == &button->gameObject()) {
      // A tint of 0.15 gives a shade of 0.85.
      paint.shade = 1 - std::clamp(button->pressedTint, 0.0f, 1.0f);
      break;
    }
  return paint;
}

}  // namespace sluice
