// The switch through which a canvas receives touches: while it is disabled (Component::SetEnabled, or
// "enabled": false in content), no element under its canvas takes pointer hits, though all stay visible.
// A canvas without one receives touches.
#pragma once

#include "engine/scene/game_object.h"

namespace sluice {

class GraphicRaycaster : public Component {
 public:
  void Deserialize(FieldReader& reader) override;
};

}  // namespace sluice
