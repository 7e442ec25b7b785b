// Flat vector shapes in screen pixels: the intermediate output of skeletons and effects. Building shapes
// needs no renderer, so they are testable headless; DrawShapes hands them to a DrawList.
#pragma once

#include <cmath>
#include <span>
#include <vector>

#include "engine/base/draw_list.h"
#include "engine/base/math.h"

namespace sluice {

struct VectorShape {
  std::vector<Vec2> points;
  bool filled = true;         // false: an open stroked line through the points
  Color fill;                 // top colour when `gradient` is set
  bool gradient = false;
  Color fillBottom;
  float outlineWidth = 0;     // pixels; 0 draws no outline (or no line for an unfilled shape)
  Color outline;
};

// Kept out of line on its own: only code that really draws links the DrawList back end.
void DrawShapes(std::span<const VectorShape> shapes, DrawList& out);

// Shapes built anew each frame into storage kept from the frames before, so a steady frame allocates none.
class ShapeBuffer {
 public:
  void Clear() { used_ = 0; }
  // A default shape whose point list keeps its storage.
  VectorShape& Next() {
    if (used_ == shapes_.size()) shapes_.emplace_back();
    VectorShape& shape = shapes_[used_++];
    std::vector<Vec2> points = std::move(shape.points);
    points.clear();
    shape = VectorShape{};
    shape.points = std::move(points);
    return shape;
  }
  void DropLast() { --used_; }  // the shape Next gave last is not drawn after all
  // Storage for `more` shapes after those used, each with room for `points`: a producer whose count
  // varies frame to frame (an effect's particles) sets its ceiling up once rather than at each new peak.
  void Reserve(size_t more, size_t points) {
    if (shapes_.size() < used_ + more) shapes_.resize(used_ + more);
    for (size_t i = used_; i < used_ + more; ++i) shapes_[i].points.reserve(points);
  }
  std::span<VectorShape> Shapes() { return {shapes_.data(), used_}; }

 private:
  std::vector<VectorShape> shapes_;
  size_t used_ = 0;
};

// Draws what `source.BuildShapes(toScreen, buffer)` builds, through a scratch buffer kept per thread and per
// kind of source, so a steady frame allocates nothing.
template <class Source>
ShapeBuffer& ScratchShapes() {
  thread_local ShapeBuffer shapes;
  return shapes;
}
template <class Source>
void DrawBuiltShapes(const Source& source, const Affine2& toScreen, DrawList& out) {
  ShapeBuffer& shapes = ScratchShapes<Source>();
  shapes.Clear();
  source.BuildShapes(toScreen, shapes);
  DrawShapes(shapes.Shapes(), out);
}

// Points of an ellipse around `center`, counter-clockwise in a y-up space.
inline void AppendEllipse(std::vector<Vec2>& points, Vec2 center, Vec2 radii, float rotation, int segments) {
  for (int i = 0; i < segments; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    points.push_back(center + Rotate({std::cos(a) * radii.x, std::sin(a) * radii.y}, rotation));
  }
}

}  // namespace sluice
