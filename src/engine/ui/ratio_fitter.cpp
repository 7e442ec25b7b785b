/*
 * Recomputes one side of the element's size from the other on every LateUpdate: ratio 2 and width
 * 300 give height 150.
 */
#include "engine/ui/ratio_fitter.h"

#include "engine/scene/field_reader.h"
#include "engine/ui/ui_element.h"

namespace sluice {

void RatioFitter::LateUpdate() {
  auto* element = GetComponent<UIElement>();
  // The negated test also turns away a NaN ratio.
  if (!element || !(widthToHeight > 0)) return;
  if (fitMode == FitMode::WidthControlsHeight) element->size.y = element->size.x / widthToHeight;
  if (fitMode == FitMode::HeightControlsWidth) element->size.x = element->size.y * widthToHeight;
}

void RatioFitter::Deserialize(FieldReader& r) {
  r.Field("fitMode", fitMode, {"None", "WidthControlsHeight", "HeightControlsWidth"});
  r.Field("widthToHeight", widthToHeight);
}

}  // namespace sluice
