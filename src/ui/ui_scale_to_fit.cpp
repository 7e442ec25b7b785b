/*
 * Works out one shrink factor from the aspect ratios of screen and reference, then multiplies it
 * into the element's scale in Start.
 */
#include "ui/ui_scale_to_fit.h"

#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"

float UIScaleToFit::FitFactor(const sluice::CanvasScaler& scaler, sluice::Vec2 screen) {
  if (scaler.screenMatchMode != sluice::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight) return 1;
  const float w = screen.x, h = screen.y;
  const float rx = scaler.referenceResolution.x, ry = scaler.referenceResolution.y;
  if (w <= 0 || h <= 0 || rx <= 0 || ry <= 0) return 1;
  // A 1080x2400 screen against a 1080x1920 reference gives 0.45 / 0.5625 = 0.8.
  if (scaler.matchWidthOrHeight == 1.0f) return w / h > rx / ry ? 1 : (w / h) / (rx / ry);
  // Every match value other than exactly 1, blends included, is handled as matching width.
  return h / w > ry / rx ? 1 : (h / w) / (ry / rx);
}

void UIScaleToFit::Start() {
  const sluice::CanvasScaler* scaler = canvasScale.Get();
  if (!scaler || scaler->screenMatchMode != sluice::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight) return;
  rectransformObject = GetComponent<sluice::UIElement>();
  const float factor = FitFactor(*scaler, engine().screenPixels());
  if (factor == 1) return;
  sluice::Vec3& scale = transform().localScale;
  // Multiplies the authored scale, so running this twice would shrink the element twice.
  scale = {scale.x * factor, scale.y * factor, scale.z * factor};
}

void UIScaleToFit::Deserialize(sluice::FieldReader& r) { r.Field("canvasScale", canvasScale); }
