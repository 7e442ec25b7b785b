/*
 * Turns shapes and lines into screen-space triangles. ShapeRenderer::Draw builds the local
 * outline, maps it to the screen, and either replays the triangles it kept or tessellates again
 * and keeps a copy. Deserialize reads the fields first, because the storage it then reserves
 * depends on the shape and its outline. LineRenderer keeps no triangles and strokes its points
 * anew each time.
 */
#include "engine/render/shape_renderer.h"

#include "engine/render/draw_context.h"
#include "engine/scene/field_reader.h"

namespace sluice {

std::vector<Vec2> ShapeRenderer::Outline() const {
  std::vector<Vec2> out;
  Outline(out);
  return out;
}

void ShapeRenderer::Outline(std::vector<Vec2>& out) const {
  out.clear();
  const Vec2 h = size * 0.5f;
  // Both ends are included, so `steps` segments give steps + 1 points.
  auto arc = [&](Vec2 c, float r, float a0, float a1, int steps) {
    for (int i = 0; i <= steps; ++i) {
      const float a = a0 + (a1 - a0) * static_cast<float>(i) / steps;
      out.push_back(offset + c + Vec2{std::cos(a), std::sin(a)} * r);
    }
  };
  switch (shape) {
    case ShapeKind::Polygon:
      for (Vec2 p : points) out.push_back(offset + p);
      break;
    // Stops one step short of the full turn: 39 steps of 9 degrees give 40 distinct points, and
    // the closed outline supplies the last edge.
    case ShapeKind::Circle: arc({0, 0}, radius, 0, 2 * kPi * (1 - 1.0f / 40), 39); break;
    case ShapeKind::Rect:
      for (Vec2 corner : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}}) out.push_back(offset + corner);
      break;
    case ShapeKind::RoundedRect: {
      // Capped at half the shorter side so corners cannot overlap. With size 4x2 and radius 3, r
      // becomes 1 and the short sides turn into half circles.
      const float r = std::min({radius, h.x, h.y});
      arc({h.x - r, -h.y + r}, r, -kPi / 2, 0, 6);
      arc({h.x - r, h.y - r}, r, 0, kPi / 2, 6);
      arc({-h.x + r, h.y - r}, r, kPi / 2, kPi, 6);
      arc({-h.x + r, -h.y + r}, r, kPi, 1.5f * kPi, 6);
      break;
    }
    case ShapeKind::Capsule: {
      // The ends take their radius from the shorter side; the `radius` field plays no part. Size
      // 4x2 gives r = 1 with arcs centred at x = 1 and x = -1.
      if (size.x >= size.y) {
        const float r = h.y;
        arc({h.x - r, 0}, r, -kPi / 2, kPi / 2, 12);
        arc({-h.x + r, 0}, r, kPi / 2, 1.5f * kPi, 12);
      } else {
        const float r = h.x;
        arc({0, h.y - r}, r, 0, kPi, 12);
        arc({0, -h.y + r}, r, kPi, 2 * kPi, 12);
      }
      break;
    }
  }
}

void ShapeRenderer::Draw(DrawContext& ctx) {
  const Affine2 m = ctx.worldToScreen * transform().DrawToWorld();
  if (m.UniformScale() == 0) return;  // squashed to nothing (an object shrunk out of view)
  thread_local std::vector<Vec2> screen;  // storage kept across frames
  Outline(screen);
  for (Vec2& p : screen) p = m.Apply(p);
  if (screen.size() < 3) return;
  // An absent or fully transparent outline becomes width 0, which also lets the reuse test below
  // ignore its colour.
  const float lineWidth = outlineWidth > 0 && outlineColor.a > 0 ? outlineWidth * m.UniformScale() : 0;
  // A shape that stands still in the same colours makes the same triangles: reuse last frame's.
  Tessellation& last = tessellation_;
  // Points are compared after mapping, so a camera move or zoom that shifts them forces new
  // triangles just as moving the shape does.
  if (last.valid && last.screen == screen && last.color == color && last.gradient == gradient &&
      (!gradient || last.colorBottom == colorBottom) && last.lineWidth == lineWidth &&
      (lineWidth == 0 || last.outlineColor == outlineColor)) {
    ctx.list.AddTriangles(last.vertices);
    return;
  }
  // Marks where this shape's vertices begin in the shared list, so that only its own are copied
  // into `last` afterwards.
  const size_t first = ctx.list.Vertices().size();
  if (gradient) ctx.list.FillPolygonGradient(screen, color, colorBottom);
  else ctx.list.FillPolygon(screen, color);
  if (lineWidth > 0) ctx.list.StrokePolyline(screen, lineWidth, outlineColor, true);
  last.valid = true;
  last.screen = screen;
  last.color = color, last.gradient = gradient, last.colorBottom = colorBottom;
  last.lineWidth = lineWidth, last.outlineColor = outlineColor;
  last.vertices.assign(ctx.list.Vertices().begin() + static_cast<ptrdiff_t>(first), ctx.list.Vertices().end());
}

void ShapeRenderer::Deserialize(FieldReader& r) {
  r.Field("shape", shape, {"Polygon", "Circle", "Rect", "RoundedRect", "Capsule"});
  r.Field("points", points);
  r.Field("size", size);
  r.Field("radius", radius);
  r.Field("offset", offset);
  r.Field("color", color);
  r.Field("gradient", gradient);
  r.Field("colorBottom", colorBottom);
  r.Field("outlineColor", outlineColor);
  r.Field("outlineWidth", outlineWidth);
  r.Field("sortingOrder", sortingOrder);
  r.Field("visible", visible);
  // Room for the shape's first frame on screen: a pooled object first shown mid-play allocates nothing. The
  // outline's quads only for a shape drawn with one (play never adds one; a level holds hundreds of drops).
  Outline(tessellation_.screen);
  // Clearing keeps the capacity but empties the points, so the reuse test in Draw cannot match
  // until the shape has been tessellated again.
  const size_t n = tessellation_.screen.size();
  tessellation_.screen.clear();
  ReserveOutline(n);
}

void ShapeRenderer::ReserveOutline(size_t count) {
  tessellation_.screen.reserve(count);
  const bool outlined = outlineWidth > 0 && outlineColor.a > 0;
  // For a four-point rectangle with an outline this is 12 + 30 = 42 vertices.
  tessellation_.vertices.reserve(3 * count + (outlined ? 6 * (count + 1) : 0));  // the fill's fan and the outline's quads
}

// Negative indices are ignored and larger ones grow the line. Setting index 5 on a two-point line
// leaves points 2 to 4 at their default value, and Draw will pass through them.
void LineRenderer::SetPosition(int index, Vec3 p) {
  if (index < 0) return;
  if (static_cast<size_t>(index) >= positions.size()) positions.resize(index + 1);
  positions[index] = p;
}

void LineRenderer::Draw(DrawContext& ctx) {
  if (positions.size() < 2) return;
  thread_local std::vector<Vec2> screen;  // storage kept across frames
  screen.clear();
  for (const Vec3& p : positions) screen.push_back(ctx.worldToScreen.Apply(p.xy()));
  const float w = width * ctx.pixelsPerUnit;
  // Strokes go from widest to narrowest so each lies over the last. Width 0.1 at 96 pixels per
  // unit gives a 28.8-pixel halo, a 9.6-pixel body and a 3.84-pixel core; `endColor` colours that
  // core along the whole line, not its far end.
  if (glow) ctx.list.StrokePolyline(screen, w * 3.0f, startColor.WithAlpha(startColor.a * 0.25f));
  ctx.list.StrokePolyline(screen, w, startColor);
  if (endColor != startColor) ctx.list.StrokePolyline(screen, w * 0.4f, endColor);
}

void LineRenderer::Deserialize(FieldReader& r) {
  r.Field("positions", positions);
  r.Field("width", width);
  r.Field("startColor", startColor);
  r.Field("endColor", endColor);
  r.Field("glow", glow);
  r.Field("sortingOrder", sortingOrder);
}

}  // namespace sluice
