/*
 * Loads the scaling settings from content and only stores them.
 */
#include "engine/ui/canvas_scaler.h"

#include "engine/scene/field_reader.h"

namespace sluice {

void CanvasScaler::Deserialize(FieldReader& r) {
  r.Field("referenceResolution", referenceResolution);
  r.Field("matchWidthOrHeight", matchWidthOrHeight);
  // The names follow the order of the enum's values.
  r.Field("screenMatchMode", screenMatchMode, {"MatchWidthOrHeight", "Expand", "Shrink"});
}

}  // namespace sluice
