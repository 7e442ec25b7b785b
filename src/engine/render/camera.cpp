/*
 * Maps world units, y up, to logical pixels, y down, and back, with the camera's position at the
 * screen's centre.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/render/screen_fit.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"

namespace sluice {

float Camera::PixelsPerUnit() const {
  const float size = orthographicSize > 0.001f ? orthographicSize : 0.001f;
  const Vec2 screen = engine().logicalSize();
  const float referenceWidth = 2.0f * size * kReferenceResolution.x / kReferenceResolution.y;
  // The smaller scale fits both sides: size 10 at 9:16 is 11.25 by 20 units, so 1080 by 2400 gives
  // min(96, 120) = 96.
  return std::min(screen.x / referenceWidth, screen.y / (2.0f * size));
}

Affine2 Camera::WorldToScreen() const {
  const float ppu = PixelsPerUnit();
  const Vec2 half = engine().logicalSize() * 0.5f;
  const Vec2 c = transform().position().xy();
  return {ppu, 0, 0, -ppu, half.x - c.x * ppu, half.y + c.y * ppu};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const { return WorldToScreen().Apply(world.xy()); }

// Inverts WorldToScreen, so the two must change together; z comes back as 0.
Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
  const float ppu = PixelsPerUnit();
  const Vec2 half = engine().logicalSize() * 0.5f;
  const Vec2 c = transform().position().xy();
  return {c.x + (screen.x - half.x) / ppu, c.y - (screen.y - half.y) / ppu, 0};
}

void Camera::Deserialize(FieldReader& r) {
  r.Field("orthographicSize", orthographicSize);
  r.Field("backgroundColor", backgroundColor);
  // The colour's presence alone turns the gradient on; nothing here turns it off.
  if (r.Has("backgroundColorBottom")) {
    r.Field("backgroundColorBottom", backgroundColorBottom);
    backgroundGradient = true;
  }
}

}  // namespace sluice
