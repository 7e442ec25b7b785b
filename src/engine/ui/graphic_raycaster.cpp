/*
 * Loads the component's enabled state from content, applying it through SetEnabled.
 */
#include "engine/ui/graphic_raycaster.h"

#include "engine/scene/field_reader.h"

namespace sluice {

void GraphicRaycaster::Deserialize(FieldReader& r) {
  bool on = enabled();
  r.Field("enabled", on);
  SetEnabled(on);
}

}  // namespace sluice
