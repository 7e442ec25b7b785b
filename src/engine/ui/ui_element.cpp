/*
 * Computes the rectangle from the current size and anchors on each call, so code that changes them
 * has nothing to refresh here.
 */
#include "engine/ui/ui_element.h"

#include "engine/scene/field_reader.h"
#include "engine/ui/layout.h"

namespace sluice {

Rect UIElement::ScreenRect() const { return AnchoredRect(gameObject(), size, anchorMin, anchorMax); }

void UIElement::Deserialize(FieldReader& r) {
  r.Field("size", size);
  r.Field("anchorMin", anchorMin);
  r.Field("anchorMax", anchorMax);
  r.Field("raycastTarget", raycastTarget);
  r.Field("sortingOrder", sortingOrder);
}

}  // namespace sluice
