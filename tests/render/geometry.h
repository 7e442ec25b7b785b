// Plane geometry for checking tessellation: areas, containment and the triangles of a DrawList.
#pragma once

#include <cmath>
#include <span>
#include <vector>

#include "engine/base/draw_list.h"

namespace sluice::test {

// Measures polygons and triangles and tests points against them, so that tests can judge a
// DrawList by what its triangles cover. CoveredArea and Covered walk the vertex array three at a
// time, relying on TriangleArea, whose sign tells which side of an edge a point is on. Products
// are taken in double to limit rounding.
inline double SignedArea(std::span<const Vec2> polygon) {
  double twice = 0;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const Vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
    twice += double(a.x) * b.y - double(b.x) * a.y;
  }
  return twice / 2;
}

inline double TriangleArea(Vec2 a, Vec2 b, Vec2 c) {
  return (double(b.x - a.x) * (c.y - a.y) - double(c.x - a.x) * (b.y - a.y)) / 2;
}

inline bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  const double d1 = TriangleArea(a, b, p), d2 = TriangleArea(b, c, p), d3 = TriangleArea(c, a, p);
  // Mixed signs mean the point is outside some edge. Accepting either sign alone makes winding
  // irrelevant, and a zero, for a point on an edge, counts as inside.
  const bool negative = d1 < 0 || d2 < 0 || d3 < 0, positive = d1 > 0 || d2 > 0 || d3 > 0;
  return !(negative && positive);
}

// Even-odd rule.
inline bool InPolygon(Vec2 p, std::span<const Vec2> polygon) {
  bool inside = false;
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Vec2 a = polygon[i], b = polygon[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

inline double CoveredArea(const DrawList& list) {
  const auto& v = list.Vertices();
  double sum = 0;
  // Taking absolute values stops triangles of opposite winding from cancelling out.
  for (size_t i = 0; i + 2 < v.size(); i += 3) sum += std::fabs(TriangleArea(v[i].position, v[i + 1].position, v[i + 2].position));
  return sum;
}

inline bool Covered(const DrawList& list, Vec2 p) {
  const auto& v = list.Vertices();
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    if (InTriangle(p, v[i].position, v[i + 1].position, v[i + 2].position)) return true;
  }
  return false;
}

inline double DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float len2 = ab.LengthSquared();
  // Clamping t to 0..1 measures to the nearer end for points beyond the segment, and a zero-length
  // segment uses a without dividing by zero.
  const float t = len2 > 0 ? std::fmax(0.0f, std::fmin(1.0f, Dot(p - a, ab) / len2)) : 0.0f;
  return Distance(p, a + ab * t);
}

}  // namespace sluice::test
