// Shows which exit a teleport hole leads to: both ends take the pair's own colour (the pairs of a level
// differ), the exit a lighter core, and a dotted line that grows toward the exit joins them.
#pragma once

#include <vector>

#include "engine/base/math.h"
#include "engine/scene/game_object.h"

class TeleLink : public sluice::Component {
 public:
  std::vector<sluice::Color> palette;  // one colour a pair, in the level's order of teleport holes
  float dotSpacing = 0.5f;             // world units between dots
  float dotRadius = 0.07f;             // at the entry; the exit's dots are twice as large

  void Start() override;
  void Deserialize(sluice::FieldReader& reader) override;
};
