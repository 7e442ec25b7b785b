/*
 * Turns an image element's settings into fill and stroke calls on the draw list. Draw resolves the
 * colours through the element's paint, gives up when almost nothing would show, then follows one
 * path for each shape; a rectangle is trimmed by its fill amount before its corners are rounded.
 * Outlines made of points share one buffer per thread, so each must be drawn before the next is
 * built.
 */
#include "engine/ui/image.h"

#include <algorithm>

#include "engine/render/draw_context.h"
#include "engine/scene/field_reader.h"
#include "engine/ui/paint.h"

namespace sluice {
namespace {

// Outlines are built in storage kept across frames, so drawing allocates nothing once it has grown.
thread_local std::vector<Vec2> outlinePoints;

// The outline of a rounded rectangle, clockwise from the top-right corner.
const std::vector<Vec2>& RoundedRectPoints(Rect r, float radius) {
  std::vector<Vec2>& points = outlinePoints;
  points.clear();
  const Vec2 centres[4] = {{r.x + r.w - radius, r.y + radius}, {r.x + r.w - radius, r.y + r.h - radius},
                           {r.x + radius, r.y + r.h - radius}, {r.x + radius, r.y + radius}};
  // Bigger corners get more steps: a radius of 24 gives 4 steps, so 5 points a corner and 20 in
  // all. At half a pixel or less each corner is a single point.
  const int steps = radius > 0.5f ? std::clamp(static_cast<int>(std::ceil(radius / 6.0f)), 2, 10) : 0;
  for (int corner = 0; corner < 4; ++corner) {
    if (steps == 0) {
      points.push_back(centres[corner]);
      continue;
    }
    for (int i = 0; i <= steps; ++i) {
      // Each corner sweeps a quarter turn: corner 0 runs from -90 degrees (up, since y runs down)
      // to 0 (right), and the next starts where it ended.
      const float a = (-0.5f + corner * 0.5f + 0.5f * i / steps) * kPi;
      points.push_back(centres[corner] + Vec2{std::cos(a), std::sin(a)} * radius);
    }
  }
  return points;
}

const std::vector<Vec2>& EllipsePoints(Rect r) {
  const Vec2 c = r.Center(), half{r.w * 0.5f, r.h * 0.5f};
  // About one segment per 6 pixels of the longer side: 300 pixels give 50, while small circles
  // keep 16 and large ones stop at 64.
  const int segments = std::clamp(static_cast<int>(std::max(r.w, r.h) / 6.0f), 16, 64);
  std::vector<Vec2>& points = outlinePoints;
  points.resize(segments);
  for (int i = 0; i < segments; ++i) {
    const float a = 2 * kPi * i / segments;
    points[i] = {c.x + std::cos(a) * half.x, c.y + std::sin(a) * half.y};
  }
  return points;
}

Rect Inset(Rect r, float by) { return {r.x + by, r.y + by, r.w - 2 * by, r.h - 2 * by}; }

}  // namespace

void UIImage::Draw(DrawContext& ctx) {
  const UIPaint paint = PaintOf(gameObject());
  if (paint.alpha <= 0.001f) return;
  Rect r = ScreenRect();
  const Color top = paint.Apply(color), bottom = gradient ? paint.Apply(colorBottom) : top;
  const Color line = paint.Apply(outlineColor);
  const bool outlined = outlineWidth > 0 && line.a > 0;
  const float lineWidth = outlineWidth * std::fabs(transform().lossyScale().y);

  if (shape == Shape::Polygon) {
    // Fewer than three corners enclose no area, and the authored size is a divisor below.
    if (points.size() < 3 || !(size.x > 0) || !(size.y > 0)) return;
    const Vec2 stretch{r.w / size.x, r.h / size.y};
    const float turn = -transform().rotationZ() * kDegToRad;  // y runs down on screen: a positive angle turns anticlockwise
    std::vector<Vec2>& screen = outlinePoints;
    screen.clear();
    for (Vec2 p : points) screen.push_back(r.Center() + Rotate({p.x * stretch.x, p.y * stretch.y}, turn));
    ctx.list.FillPolygonGradient(screen, top, bottom);
    if (outlined) ctx.list.StrokePolyline(screen, lineWidth, line, true);
    return;
  }
  if (r.w <= 0.5f || r.h <= 0.5f) return;
  if (shape == Shape::Circle) {
    ctx.list.FillPolygonGradient(EllipsePoints(r), top, bottom);
    // The stroke is centred on its path, so moving the path in by half the line width keeps its
    // outer edge on the circle's.
    if (outlined) ctx.list.StrokePolyline(EllipsePoints(Inset(r, lineWidth * 0.5f)), lineWidth, line, true);
    return;
  }
  const float f = std::clamp(fillAmount, 0.0f, 1.0f);
  if (fillMethod == FillMethod::Horizontal) r.w *= f;
  if (fillMethod == FillMethod::Vertical) {
    // The top edge moves down so the bar fills from the bottom: 200 pixels at 0.25 start 150 lower
    // and stand 50 tall.
    r.y += r.h * (1 - f);
    r.h *= f;
  }
  // Checked again because the fill may have shrunk the rectangle to nothing; an empty bar then
  // draws no outline either.
  if (r.w <= 0.5f || r.h <= 0.5f) return;
  // Capped after the fill, so a bar cut to 10 pixels wide has a radius of at most 5 and its
  // corners don't cross.
  const float radius = std::min({cornerRadius, r.w * 0.5f, r.h * 0.5f});
  if (gradient) ctx.list.FillPolygonGradient(RoundedRectPoints(r, std::max(0.0f, radius)), top, bottom);
  else if (radius > 0.5f) ctx.list.FillRoundedRect(r, radius, top);
  else ctx.list.FillRect(r, top);
  if (outlined) {
    // Inset so the outline stays inside the element and follows its corners.
    const float inset = lineWidth * 0.5f;
    ctx.list.StrokePolyline(RoundedRectPoints(Inset(r, inset), std::max(0.0f, radius - inset)), lineWidth, line, true);
  }
}

void UIImage::Deserialize(FieldReader& r) {
  UIElement::Deserialize(r);
  r.Field("shape", shape, {"Rect", "Circle", "Polygon"});
  r.Field("points", points);
  r.Field("color", color);
  r.Field("cornerRadius", cornerRadius);
  r.Field("outlineColor", outlineColor);
  r.Field("outlineWidth", outlineWidth);
  r.Field("gradient", gradient);
  r.Field("colorBottom", colorBottom);
  r.Field("fillMethod", fillMethod, {"None", "Horizontal", "Vertical"});
  r.Field("fillAmount", fillAmount);
}

}  // namespace sluice
