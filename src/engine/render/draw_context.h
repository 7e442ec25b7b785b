// What a renderer needs while it adds its shapes to the frame.
#pragma once

#include "engine/base/draw_list.h"

namespace sluice {

class Camera;

struct DrawContext {
  DrawList& list;
  Affine2 worldToScreen;      // world units → logical pixels, through the main camera
  float pixelsPerUnit = 96;
  const Camera* camera = nullptr;
};

}  // namespace sluice
