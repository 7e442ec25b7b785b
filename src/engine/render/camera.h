// An orthographic camera. Its reference view is 2 * orthographicSize high with the reference screen's
// aspect (9:16); that view fits whole inside the logical screen, centred, so a taller screen shows more
// height and a wider one more width.
#pragma once

#include "engine/scene/game_object.h"

namespace sluice {

class Camera : public Component {
 public:
  float orthographicSize = 10.0f;
  Color backgroundColor{0.55f, 0.78f, 0.93f, 1};
  // With a bottom colour set, the background runs from backgroundColor at the top to it at the bottom.
  bool backgroundGradient = false;
  Color backgroundColorBottom{0.55f, 0.78f, 0.93f, 1};

  // World point → logical screen pixels (origin top-left, y down).
  Vec2 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec2 screen) const;
  // The world → screen map, for renderers.
  Affine2 WorldToScreen() const;
  float PixelsPerUnit() const;

  void Deserialize(FieldReader& reader) override;
};

}  // namespace sluice
