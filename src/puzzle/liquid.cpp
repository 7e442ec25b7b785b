/*
 * Reads and sets a particle's liquid through its Liquid component; a particle without one reads as
 * `none` and gains one when first set.
 */
#include "puzzle/liquid.h"

bool IsWater(LiquidId id) {
  return id == LiquidId::red || id == LiquidId::blue || id == LiquidId::green || id == LiquidId::purple;
}

LiquidId LiquidOf(const sluice::GameObject& particle) {
  const Liquid* liquid = particle.GetComponent<Liquid>();
  return liquid ? liquid->id : LiquidId::none;
}

void SetLiquid(sluice::GameObject& particle, LiquidId id) {
  Liquid* liquid = particle.GetComponent<Liquid>();
  if (!liquid) liquid = particle.AddComponent<Liquid>();
  liquid->id = id;
}
