/*
 * Loads a group's fade and input switches; CanvasAlpha multiplies the fade into its subtree.
 */
#include "engine/ui/canvas_group.h"

#include "engine/scene/field_reader.h"

namespace sluice {

void CanvasGroup::Deserialize(FieldReader& r) {
  r.Field("alpha", alpha);
  r.Field("interactable", interactable);
  r.Field("blocksRaycasts", blocksRaycasts);
}

}  // namespace sluice
