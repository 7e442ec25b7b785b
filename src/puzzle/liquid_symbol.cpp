/*
 * Turns a liquid into a shape and draws it in two places: on a badge for the liquid a cup wants,
 * and over the fluid itself. LiquidSymbolOutline gives the points and DrawLiquidSymbol paints them
 * for both components. The badge takes its liquid and colour from a Water_holder found through its
 * parents. The pattern collects its spawner's particles, groups them by grid cell and puts a
 * symbol at the mean of each crowded cell.
 */
#include "puzzle/liquid_symbol.h"

#include <algorithm>
#include <cmath>

#include "core/color_blind.h"
#include "engine/physics/liquid_particle.h"
#include "engine/render/draw_context.h"
#include "engine/scene/field_reader.h"
#include "puzzle/water_holder.h"

namespace {
// Patches with fewer particles are spray or a thin film: a symbol there would flicker in and out.
constexpr int kPatchParticles = 6;
const sluice::Color kInk{0.12f, 0.1f, 0.16f, 1};

// Appends without clearing, the first corner at angle `turn` and the rest at equal steps.
void Regular(sluice::Vec2 c, float r, int corners, float turn, std::vector<sluice::Vec2>& out) {
  for (int i = 0; i < corners; ++i) {
    const float a = turn + 2 * sluice::kPi * static_cast<float>(i) / static_cast<float>(corners);
    out.push_back(c + sluice::Vec2{std::cos(a), std::sin(a)} * r);
  }
}
}  // namespace

void LiquidSymbolOutline(LiquidId liquid, sluice::Vec2 c, float s, std::vector<sluice::Vec2>& out) {
  out.clear();
  const float up = -sluice::kPi / 2;  // on the screen, y grows downward
  switch (liquid) {
    // The shift down balances the triangle: its tip lies at 0.15 - 1.15 = -1 s and its base at
    // 0.15 + 0.575 = 0.725 s.
    case LiquidId::red: Regular(c + sluice::Vec2{0, 0.15f * s}, 1.15f * s, 3, up, out); break;
    case LiquidId::blue: Regular(c, 0.9f * s, 24, 0, out); break;
    case LiquidId::green: Regular(c, 1.1f * s, 4, sluice::kPi / 4, out); break;
    // Corners 0 and 2 are the right and left ones; pulling them in from 1.05 to 0.8 s makes the
    // diamond taller than wide.
    case LiquidId::purple: Regular(c, 1.05f * s, 4, 0, out); out[0].x = c.x + 0.8f * s, out[2].x = c.x - 0.8f * s; break;
    case LiquidId::lava:
      for (int i = 0; i < 10; ++i) {
        const float a = up + sluice::kPi * static_cast<float>(i) / 5, r = (i % 2 ? 0.45f : 1.1f) * s;
        out.push_back(c + sluice::Vec2{std::cos(a), std::sin(a)} * r);
      }
      break;
    case LiquidId::oil:
      // The order matters: DrawLiquidSymbol strokes points 0-1 and 2-3 as separate bars.
      out = {c + sluice::Vec2{-s, -s} * 0.8f, c + sluice::Vec2{s, s} * 0.8f, c + sluice::Vec2{-s, s} * 0.8f,
             c + sluice::Vec2{s, -s} * 0.8f};
      break;
    case LiquidId::none: break;
  }
}

void DrawLiquidSymbol(sluice::DrawList& list, LiquidId liquid, sluice::Vec2 centre, float size, sluice::Color fill,
                      sluice::Color outline, float outlineWidth) {
  thread_local std::vector<sluice::Vec2> points;  // storage kept across frames
  LiquidSymbolOutline(liquid, centre, size, points);
  // LiquidId::none leaves the outline empty and ends here.
  if (points.size() < 3) return;
  if (liquid == LiquidId::oil) {
    // Two bars: the ink under, the fill over it.
    for (int i = 0; i < 2; ++i) list.StrokePolyline({points.data() + 2 * i, 2}, 0.5f * size + 2 * outlineWidth, outline);
    // The fills wait for both ink bars, or the second bar's ink would cut across the first bar's
    // fill.
    for (int i = 0; i < 2; ++i) list.StrokePolyline({points.data() + 2 * i, 2}, 0.5f * size, fill);
    return;
  }
  list.FillPolygon(points, fill);
  if (outlineWidth > 0) list.StrokePolyline(points, outlineWidth, outline, true);
}

void LiquidSymbol::Draw(sluice::DrawContext& ctx) {
  const Water_holder* cup = gameObject().GetComponentInParent<Water_holder>();
  if (!cup) return;
  const sluice::Affine2 m = ctx.worldToScreen * transform().LocalToWorld();
  const sluice::Vec2 c = m.Apply({0, 0});
  const float s = size * m.UniformScale();
  const auto color = static_cast<size_t>(cup->_Color);
  const sluice::Color fill = color < cup->Color_list.size() ? cup->Color_list[color] : sluice::Color{1, 1, 1, 1};
  ctx.list.FillCircle(c, 1.45f * s, {1, 1, 1, 0.92f});
  ctx.list.StrokeCircle(c, 1.45f * s, 0.14f * s, kInk);
  DrawLiquidSymbol(ctx.list, cup->liquid(), c, 0.85f * s, fill, kInk, 0.16f * s);
}

void LiquidSymbol::Deserialize(sluice::FieldReader& r) {
  r.Field("size", size);
  r.Field("sortingOrder", sortingOrder);
}

// Draw does not look at the setting itself; it relies on this answer.
bool LiquidPattern::IsRenderer() const { return liquid != LiquidId::none && ColorBlind::On(); }

void LiquidPattern::Patches(const std::vector<sluice::Vec2>& particles, std::vector<sluice::Vec2>& out) {
  out.clear();
  keyed_.clear();
  const float inv = 1.0f / spacing;
  for (sluice::Vec2 p : particles) {
    // Rounding down, not toward zero, keeps the cells even: with spacing 0.7, x = -0.1 lands in
    // cell -1 and x = 0.1 in cell 0.
    const auto cx = static_cast<int64_t>(std::floor(p.x * inv)), cy = static_cast<int64_t>(std::floor(p.y * inv));
    // Row in the high half, column in the low; the mask keeps a negative column's sign bits out of
    // the row.
    keyed_.push_back({(cy << 32) ^ (cx & 0xffffffff), p});
  }
  // Sorting by key puts a cell's particles side by side, so one pass can sum each run.
  std::sort(keyed_.begin(), keyed_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < keyed_.size();) {
    size_t j = i;
    sluice::Vec2 sum{0, 0};
    for (; j < keyed_.size() && keyed_[j].first == keyed_[i].first; ++j) sum = sum + keyed_[j].second;
    if (j - i >= kPatchParticles) out.push_back(sum * (1.0f / static_cast<float>(j - i)));
    i = j;
  }
}

void LiquidPattern::Draw(sluice::DrawContext& ctx) {
  const auto* spawner = gameObject().GetComponent<sluice::LiquidSpawner>();
  if (!spawner) return;
  particles_.clear();
  spawner->CollectParticles(particles_);
  Patches(particles_, centres_);
  const float s = 0.13f * ctx.pixelsPerUnit;
  for (sluice::Vec2 c : centres_)
    DrawLiquidSymbol(ctx.list, liquid, ctx.worldToScreen.Apply(c), s, {1, 1, 1, 0.9f}, kInk, 0.22f * s);
}
