/*
 * Looks up what an object inherits from the UI above it by walking its transform chain, starting
 * at the object itself.
 */
#include "engine/ui/canvas.h"

#include "engine/scene/field_reader.h"
#include "engine/ui/canvas_group.h"

namespace sluice {

const UICanvas* CanvasOf(const GameObject& object) {
  for (const Transform* t = &object.transform(); t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<UICanvas>()) return c;
  return nullptr;
}

float CanvasAlpha(const GameObject& object) {
  float alpha = 1;
  // The walk goes past the nearest canvas up to the root, so fades multiply: a group at 0.5 under
  // a canvas at 0.5 gives 0.25.
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    if (auto* c = t->gameObject().GetComponent<UICanvas>()) alpha *= c->alpha;
    if (auto* g = t->gameObject().GetComponent<CanvasGroup>()) alpha *= g->alpha;
  }
  return alpha;
}

void UICanvas::Deserialize(FieldReader& r) {
  r.Field("sortingOrder", sortingOrder);
  r.Field("planeDistance", planeDistance);
  r.Field("alpha", alpha);
  r.Field("blocksRaycasts", blocksRaycasts);
  r.Field("interactable", interactable);
  r.Field("anchorMin", anchorMin);
  r.Field("anchorMax", anchorMax);
}

}  // namespace sluice
