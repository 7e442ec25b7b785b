// Which liquid a particle is. Sources give their particles their liquid, oil passes its own on, and every
// rule that tells liquids apart reads it here; a particle's name (its id in decimal) is only for content
// and snapshots to read.
#pragma once

#include <cstdint>

#include "engine/scene/game_object.h"

// The game's liquid ids: a source's or a container's colour value + 1. `none` is a particle no source owns.
enum class LiquidId : int32_t { none = 0, red = 1, blue = 2, green = 3, oil = 4, purple = 5, lava = 6 };

class Liquid final : public sluice::Component {
 public:
  LiquidId id = LiquidId::none;
};

// The waters: every liquid but oil and lava (the ones that steam on a fire and harden on lava).
bool IsWater(LiquidId id);
LiquidId LiquidOf(const sluice::GameObject& particle);
void SetLiquid(sluice::GameObject& particle, LiquidId id);
