// Shapes that tell the liquids apart without their colours: a triangle for red, a circle for blue, a square for
// green, a cross for oil, a diamond for purple and a star for lava. Cups always show the one they want; the
// fluid shows its own while the colour-blind setting is on.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/base/draw_list.h"
#include "engine/scene/game_object.h"
#include "puzzle/liquid.h"

// The symbol's outline around `centre` on the screen (y down), `size` its half-height; a cross is two strokes,
// given as the two diagonals' end points.
void LiquidSymbolOutline(LiquidId liquid, sluice::Vec2 centre, float size, std::vector<sluice::Vec2>& out);
void DrawLiquidSymbol(sluice::DrawList& list, LiquidId liquid, sluice::Vec2 centre, float size, sluice::Color fill,
                      sluice::Color outline, float outlineWidth);

// On a container's child: the symbol of the liquid the container wants, on a small white badge.
class LiquidSymbol : public sluice::Component {
 public:
  float size = 0.17f;  // half-height, world units
  int sortingOrder = 8;

  bool IsRenderer() const override { return true; }
  int SortingOrder() const override { return sortingOrder; }
  void Draw(sluice::DrawContext& context) override;
  void Deserialize(sluice::FieldReader& reader) override;
};

// On a source's spawner: while the colour-blind setting is on, the source's symbol is printed over its fluid,
// one in each patch of the liquid dense enough to be its body rather than its spray.
class LiquidPattern : public sluice::Component {
 public:
  LiquidId liquid = LiquidId::none;
  float spacing = 0.7f;  // patch size, world units
  int sortingOrder = 6;

  bool IsRenderer() const override;
  int SortingOrder() const override { return sortingOrder; }
  void Draw(sluice::DrawContext& context) override;
  // The symbol centres for these particle centres: the mean of each patch holding enough of them.
  void Patches(const std::vector<sluice::Vec2>& particles, std::vector<sluice::Vec2>& out);

 private:
  std::vector<sluice::Vec2> particles_, centres_;
  std::vector<std::pair<int64_t, sluice::Vec2>> keyed_;
};
