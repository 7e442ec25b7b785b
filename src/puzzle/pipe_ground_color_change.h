// A ground piece: takes the one ground colour shared by every level from the director's resource data.
#pragma once

#include "engine/scene/game_object.h"

namespace sluice {
class ShapeRenderer;
}

class PipeGroundColorChange : public sluice::Component {
 public:
  sluice::ShapeRenderer* sprShapeRender = nullptr;

  void Awake() override;
};
