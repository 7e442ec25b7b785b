/*
 * Sends shapes to a DrawList in span order, each fill before its outline so the stroke stays on
 * top.
 */
#include "engine/anim/vector_shape.h"

namespace sluice {

void DrawShapes(std::span<const VectorShape> shapes, DrawList& out) {
  for (const VectorShape& shape : shapes) {
    if (shape.points.size() < 2) continue;
    if (shape.filled && shape.points.size() >= 3) {
      if (shape.gradient) {
        out.FillPolygonGradient(shape.points, shape.fill, shape.fillBottom);
      } else if (shape.fill.a > 0) {
        out.FillPolygon(shape.points, shape.fill);
      }
    }
    // Two points skip the fill but can still be stroked here, as an open line when unfilled.
    if (shape.outlineWidth > 0 && shape.outline.a > 0) {
      out.StrokePolyline(shape.points, shape.outlineWidth, shape.outline, shape.filled);
    }
  }
}

}  // namespace sluice
