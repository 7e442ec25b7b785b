/*
 * Derives one side of the object's UIElement from the other in LateUpdate, with the ratio as width
 * over height: width 200 at ratio 2 gives height 100.
 */
#include "engine/ui/aspect_ratio_fitter.h"

#include "engine/scene/registry.h"
#include "engine/ui/ui_element.h"

namespace sluice {

void AspectRatioFitter::LateUpdate() {
  auto* element = GetComponent<UIElement>();
  if (!element || !(aspectRatio > 0)) return;
  if (aspectMode == AspectMode::WidthControlsHeight) element->size.y = element->size.x / aspectRatio;
  if (aspectMode == AspectMode::HeightControlsWidth) element->size.x = element->size.y * aspectRatio;
}

void AspectRatioFitter::Deserialize(FieldReader& r) {
  // Names must follow the enum's values, as each index becomes the value.
  r.Field("aspectMode", aspectMode, {"None", "WidthControlsHeight", "HeightControlsWidth"});
  r.Field("aspectRatio", aspectRatio);
}

}  // namespace sluice
