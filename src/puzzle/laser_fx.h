// Runs the beam's pattern along its line renderer: pulses that travel from the emitter at `scrollSpeed`
// pattern lengths per second, as a scrolling texture would.
#pragma once

#include "engine/scene/game_object.h"

namespace sluice {
class LineRenderer;
}

class LaserFx : public sluice::Component {
 public:
  float scrollSpeed = 1;
  float offset = 0;
  sluice::LineRenderer* LineRender = nullptr;

  // One pattern length along the beam, world units.
  static constexpr float kPatternLength = 0.6f;

  void Start() override;
  void Update() override;
  bool IsRenderer() const override { return true; }
  int SortingOrder() const override;
  void Draw(sluice::DrawContext& context) override;
  void Deserialize(sluice::FieldReader& reader) override;
};
