// Tessellation of the frame's shapes into plain coloured triangles.
#include "engine/base/draw_list.h"

#include <algorithm>
#include <cmath>

namespace sluice {
namespace {

// Triangulation works in double: game coordinates reach a few thousand pixels, where float cross products
// lose the precision needed to tell a thin ear from a collinear run.
struct P2 {
  double x, y;
};
P2 Sub(P2 a, P2 b) { return {a.x - b.x, a.y - b.y}; }
double Cross(P2 a, P2 b) { return a.x * b.y - a.y * b.x; }
// Cross product of the two edges meeting at b, twice the signed area of a, b, c: (0,0), (1,0),
// (1,1) gives 1, and the reverse order gives -1.
double Turn(P2 a, P2 b, P2 c) { return Cross(Sub(b, a), Sub(c, b)); }

// A miter longer than this many half-widths is replaced by a round join.
constexpr float kMiterLimit = 2.0f;
// Round joins use arcs of at most this angle per triangle.
constexpr float kArcStep = kPi / 10.0f;

Vec2 Normalized(Vec2 v) {
  const float len = v.Length();
  return len > 0 ? v / len : Vec2{};
}
Vec2 LeftNormal(Vec2 dir) { return {-dir.y, dir.x}; }

void PushTriangle(std::vector<DrawVertex>& out, Vec2 a, Vec2 b, Vec2 c, Color color) {
  out.push_back({a, color});
  out.push_back({b, color});
  out.push_back({c, color});
}

// A fan of triangles around `center` sweeping from `from` to `to` (offsets of equal length) the short way.
void PushArc(std::vector<DrawVertex>& out, Vec2 center, Vec2 from, Vec2 to, Color color) {
  float sweep = std::atan2(Cross(from, to), Dot(from, to));
  if (std::fabs(sweep) < 1e-6f) sweep = kPi;  // a full reversal: either half turn closes the gap
  // Rounding up keeps the step within kArcStep: a sweep of 2 radians divided by about 0.314 is
  // 6.4, so 7 triangles.
  const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / kArcStep)));
  Vec2 prev = from;
  for (int k = 1; k <= steps; ++k) {
    // The last step uses `to` itself rather than a rotated copy, so rounding cannot leave a gap
    // between the fan and the segment corner it meets.
    const Vec2 next = k == steps ? to : Rotate(from, sweep * static_cast<float>(k) / steps);
    PushTriangle(out, center, center + prev, center + next, color);
    prev = next;
  }
}

// Drops consecutive points closer than `epsilon`, including the wrap from last to first when closed.
void WithoutDuplicates(std::span<const Vec2> points, bool closed, float epsilon, std::vector<Vec2>& out) {
  out.clear();
  for (Vec2 p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    // Distance is measured from the last point kept, not the last one read, so a slow creep of
    // tiny steps still yields a point once it has moved past epsilon.
    if (out.empty() || Distance(out.back(), p) > epsilon) out.push_back(p);
  }
  if (closed) {
    while (out.size() > 1 && Distance(out.back(), out.front()) <= epsilon) out.pop_back();
  }
}

}  // namespace

std::vector<int> TriangulatePolygon(std::span<const Vec2> points) {
  std::vector<int> triangles;
  TriangulatePolygonInto(points, triangles);
  return triangles;
}

void TriangulatePolygonInto(std::span<const Vec2> points, std::vector<int>& triangles) {
  triangles.clear();
  const int count = static_cast<int>(points.size());
  if (count < 3) return;
  // Scratch kept across calls: a steady frame tessellates without touching the heap.
  thread_local std::vector<P2> p;
  // `ring` holds indices into `points`, while `next` and `prev` hold positions in `ring`. A node
  // must go through `ring` before it indexes `p` or is written out.
  thread_local std::vector<int> ring, next, prev;
  p.resize(count);
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  bool any = false;
  for (int i = 0; i < count; ++i) {
    p[i] = {points[i].x, points[i].y};
    // One non-finite coordinate gives up the whole polygon. `triangles` is already cleared, so the
    // caller sees an empty result.
    if (!std::isfinite(p[i].x) || !std::isfinite(p[i].y)) return;
    if (!any) {
      minX = maxX = p[i].x;
      minY = maxY = p[i].y;
      any = true;
    }
    minX = std::min(minX, p[i].x), maxX = std::max(maxX, p[i].x);
    minY = std::min(minY, p[i].y), maxY = std::max(maxY, p[i].y);
  }
  const double extent = std::max(maxX - minX, maxY - minY);
  if (extent <= 0) return;
  // Both tolerances follow the polygon's size, lengths by the extent and cross products by its
  // square. An extent of 1000 makes each of them 1e-4.
  const double samePoint = extent * 1e-7;
  const double flat = extent * extent * 1e-10;  // |turn| below this counts as collinear
  auto same = [&](int a, int b) { return std::fabs(p[a].x - p[b].x) <= samePoint && std::fabs(p[a].y - p[b].y) <= samePoint; };

  // The remaining polygon as a doubly linked ring, so clipping an ear is O(1).
  ring.clear();
  for (int i = 0; i < count; ++i) {
    if (ring.empty() || !same(ring.back(), i)) ring.push_back(i);
  }
  while (ring.size() > 1 && same(ring.back(), ring.front())) ring.pop_back();
  int remaining = static_cast<int>(ring.size());
  if (remaining < 3) return;

  // Shoelace sum, twice the signed area: the unit square (0,0), (1,0), (1,1), (0,1) gives 2. A
  // figure of eight with equal lobes cancels to 0 and yields no triangles.
  double area2 = 0;
  for (int i = 0; i < remaining; ++i) {
    const P2 a = p[ring[i]], b = p[ring[(i + 1) % remaining]];
    area2 += a.x * b.y - b.x * a.y;
  }
  if (std::fabs(area2) <= flat) return;
  if (area2 < 0) std::reverse(ring.begin(), ring.end());  // clip as if counter-clockwise (positive area)

  next.resize(remaining);
  prev.resize(remaining);
  for (int i = 0; i < remaining; ++i) {
    next[i] = (i + 1) % remaining;
    prev[i] = (i + remaining - 1) % remaining;
  }
  auto at = [&](int node) { return p[ring[node]]; };
  auto turnAt = [&](int node) { return Turn(at(prev[node]), at(node), at(next[node])); };
  // The neighbours are joined past the node, but the node's own links stay as they were.
  // `remaining` must drop here too, since the clipping loop ends on it.
  auto unlink = [&](int node) {
    next[prev[node]] = next[node];
    prev[next[node]] = prev[node];
    --remaining;
  };
  // Expects a convex corner, which the caller checks first: the containment test below relies on
  // a, node, c having a positive turn. The walk covers the ring's other corners, from the one
  // after c up to a.
  auto isEar = [&](int node) {
    const int a = prev[node], c = next[node];
    const P2 pa = at(a), pb = at(node), pc = at(c);
    for (int other = next[c]; other != a; other = next[other]) {
      // Only reflex corners can poke into an ear; a corner on the ear's own points (a keyhole) does not.
      if (turnAt(other) > flat) continue;
      if (same(ring[other], ring[a]) || same(ring[other], ring[node]) || same(ring[other], ring[c])) continue;
      const P2 q = at(other);
      // A point on the inner side of all three edges blocks the ear. Zero counts as inside, so a
      // corner lying on an edge blocks it as well.
      if (Cross(Sub(pb, pa), Sub(q, pa)) >= 0 && Cross(Sub(pc, pb), Sub(q, pb)) >= 0 &&
          Cross(Sub(pa, pc), Sub(q, pc)) >= 0) {
        return false;
      }
    }
    return true;
  };
  auto clip = [&](int node) {
    triangles.push_back(ring[prev[node]]);
    triangles.push_back(ring[node]);
    triangles.push_back(ring[next[node]]);
    unlink(node);
  };

  // With the unit square, node 0 is clipped as (3, 0, 1), the walk moves to node 1, and the three
  // corners left close the shape as (3, 1, 2).
  int node = 0;
  int stalled = 0;
  while (remaining > 3) {
    const double turn = turnAt(node);
    if (std::fabs(turn) <= flat) {
      const int after = next[node];
      unlink(node);  // collinear or a zero-width spike: no area to cover
      node = after;
      stalled = 0;
      continue;
    }
    if (turn > 0 && isEar(node)) {
      const int after = next[node];
      clip(node);
      node = after;
      stalled = 0;
      continue;
    }
    node = next[node];
    // `stalled` counts corners passed since the last removal. Once it exceeds `remaining`, a whole
    // round has found nothing to remove, and without the fallback the loop would never end.
    if (++stalled <= remaining) continue;
    // No clean ear left: the input crosses itself. Clip the sharpest convex corner anyway so we finish.
    int best = -1;
    // Starting at `flat` lets only clearly convex corners win. The cross product weighs edge
    // lengths as well as the angle, so the choice is the corner with the largest triangle.
    double bestTurn = flat;
    int walk = node;
    for (int k = 0; k < remaining; ++k, walk = next[walk]) {
      if (turnAt(walk) > bestTurn) bestTurn = turnAt(walk), best = walk;
    }
    if (best < 0) break;
    // Step off `best` before it is unlinked, so that the walk goes on from a corner still in the
    // ring.
    node = next[best];
    clip(best);
    stalled = 0;
  }
  if (remaining == 3 && turnAt(node) > flat) clip(node);
}

// Callers append whole triangles to the returned list and then call EndShape. There is one start
// mark, so shapes must not be nested.
std::vector<DrawVertex>& DrawList::BeginShape() {
  shapeStart_ = vertices_.size();
  return vertices_;
}

void DrawList::EndShape() {
  const size_t first = shapeStart_;
  const size_t count = vertices_.size() - first;
  if (count == 0) return;
  // Extends the last command only if it is a triangle run ending where this shape starts: (0, 6)
  // plus 3 vertices becomes (0, 9). Text or an image in between forces a new command, which keeps
  // the drawing order.
  if (!commands_.empty() && commands_.back().kind == DrawCommand::Kind::Triangles &&
      static_cast<size_t>(commands_.back().firstVertex + commands_.back().vertexCount) == first) {
    commands_.back().vertexCount += static_cast<int>(count);
    return;
  }
  commands_.push_back({DrawCommand::Kind::Triangles, static_cast<int>(first), static_cast<int>(count), 0});
}

DrawList::DrawList() {
  commands_.reserve(512);
  vertices_.reserve(8192);
  texts_.reserve(64);
  images_.reserve(32);
}

void DrawList::Clear() {
  commands_.clear();
  vertices_.clear();
  // Resetting the count instead of clearing `texts_` keeps the strings' storage for NextText to
  // hand out again.
  textCount_ = 0;
  images_.clear();
}

void DrawList::AddTriangles(std::span<const DrawVertex> vertices) {
  // Integer division drops a trailing partial triangle: 8 vertices become 6.
  const int usable = static_cast<int>(vertices.size() / 3 * 3);
  if (usable == 0) return;
  const int first = static_cast<int>(vertices_.size());
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.begin() + usable);
  if (!commands_.empty() && commands_.back().kind == DrawCommand::Kind::Triangles &&
      commands_.back().firstVertex + commands_.back().vertexCount == first) {
    commands_.back().vertexCount += usable;
    return;
  }
  commands_.push_back({DrawCommand::Kind::Triangles, first, usable, 0});
}

void DrawList::FillPolygon(std::span<const Vec2> points, Color color) {
  FillPolygonGradient(points, color, color);
}

void DrawList::FillPolygonGradient(std::span<const Vec2> points, Color top, Color bottom) {
  std::vector<int>& indices = scratchIndices_;
  TriangulatePolygonInto(points, indices);
  if (indices.empty()) return;
  // The extent comes from the points the triangles use, so one dropped as a duplicate or collinear
  // does not shift the gradient. For y from 10 to 30, a point at 20 gets t = 0.5.
  float minY = points[indices[0]].y, maxY = minY;
  for (int i : indices) minY = std::min(minY, points[i].y), maxY = std::max(maxY, points[i].y);
  const float span = maxY - minY;
  std::vector<DrawVertex>& out = BeginShape();
  for (int i : indices) {
    const float t = span > 0 ? (points[i].y - minY) / span : 0.0f;
    out.push_back({points[i], Lerp(top, bottom, t)});
  }
  EndShape();
}

void DrawList::FillCircle(Vec2 center, float radius, Color color, int segments) {
  // Written as a negation so that NaN is turned away along with zero and negative values.
  if (!(radius > 0)) return;
  segments = std::max(3, segments);
  std::vector<DrawVertex>& out = BeginShape();
  Vec2 prev = center + Vec2{radius, 0};
  for (int i = 1; i <= segments; ++i) {
    const float angle = 2 * kPi * static_cast<float>(i) / segments;
    const Vec2 next = i == segments ? center + Vec2{radius, 0}
                                    : center + Vec2{std::cos(angle) * radius, std::sin(angle) * radius};
    PushTriangle(out, center, prev, next, color);
    prev = next;
  }
  EndShape();
}

void DrawList::FillRect(Rect rect, Color color) {
  if (!(rect.w > 0) || !(rect.h > 0)) return;
  const Vec2 a{rect.x, rect.y}, b{rect.x + rect.w, rect.y}, c{rect.x + rect.w, rect.y + rect.h},
      d{rect.x, rect.y + rect.h};
  const DrawVertex quad[6] = {{a, color}, {b, color}, {c, color}, {a, color}, {c, color}, {d, color}};
  AddTriangles(quad);
}

void DrawList::FillRoundedRect(Rect rect, float radius, Color color) {
  if (!(rect.w > 0) || !(rect.h > 0)) return;
  // At most half the shorter side, or opposite corners would overlap: a 100 x 20 rectangle with
  // radius 30 gets 10, which rounds its short ends fully.
  const float r = std::min({radius, rect.w * 0.5f, rect.h * 0.5f});
  if (!(r > 0)) {
    FillRect(rect, color);
    return;
  }
  // About one step per 4 pixels of radius, within limits: radius 10 gives 3, radius 40 gives 10,
  // and beyond 64 it stays at 16.
  const int steps = std::clamp(static_cast<int>(std::ceil(r / 4.0f)), 3, 16);
  // Arc centres from the top right, clockwise on screen. The order must match the start angles
  // below (-90, 0, 90, 180 degrees), so that one arc's end joins the next one's start along a
  // straight side.
  const Vec2 corners[4] = {{rect.x + rect.w - r, rect.y + r},
                           {rect.x + rect.w - r, rect.y + rect.h - r},
                           {rect.x + r, rect.y + rect.h - r},
                           {rect.x + r, rect.y + r}};
  std::vector<Vec2>& outline = scratchPoints_;
  outline.clear();
  for (int c = 0; c < 4; ++c) {
    const float start = -kPi * 0.5f + kPi * 0.5f * static_cast<float>(c);
    for (int k = 0; k <= steps; ++k) {
      const float angle = start + kPi * 0.5f * static_cast<float>(k) / steps;
      outline.push_back(corners[c] + Vec2{std::cos(angle) * r, std::sin(angle) * r});
    }
  }
  const Vec2 center = rect.Center();
  std::vector<DrawVertex>& out = BeginShape();
  for (size_t i = 0; i < outline.size(); ++i) {
    PushTriangle(out, center, outline[i], outline[(i + 1) % outline.size()], color);
  }
  EndShape();
}

void DrawList::StrokePolyline(std::span<const Vec2> points, float width, Color color, bool closed) {
  if (!(width > 0)) return;
  const float half = width * 0.5f;
  std::vector<Vec2>& p = scratchPoints_;
  WithoutDuplicates(points, closed, 1e-4f, p);
  const int n = static_cast<int>(p.size());
  if (n < 2) return;
  if (n == 2) closed = false;  // there and back again is one segment
  const int segmentCount = closed ? n : n - 1;
  std::vector<Vec2>& dir = scratchDirections_;
  dir.resize(segmentCount);
  // The duplicates are gone, so no segment has zero length and Normalized does not fall back to a
  // zero vector.
  for (int s = 0; s < segmentCount; ++s) dir[s] = Normalized(p[(s + 1) % n] - p[s]);

  // Per point: where the incoming segment ends and the outgoing one starts, on the left and right edges.
  // Shared corners between a segment and its join keep the outline free of cracks.
  std::vector<Vec2>& inL = scratchEdges_[0];
  std::vector<Vec2>& inR = scratchEdges_[1];
  std::vector<Vec2>& outL = scratchEdges_[2];
  std::vector<Vec2>& outR = scratchEdges_[3];
  for (auto* edge : {&inL, &inR, &outL, &outR}) edge->resize(n);
  std::vector<DrawVertex>& out = BeginShape();
  for (int i = 0; i < n; ++i) {
    const bool hasIn = closed || i > 0, hasOut = closed || i < n - 1;
    if (!hasIn || !hasOut) {
      const Vec2 offset = LeftNormal(dir[hasOut ? i : i - 1]) * half;
      inL[i] = outL[i] = p[i] + offset;
      inR[i] = outR[i] = p[i] - offset;
      continue;
    }
    // On a closed line, point 0 takes the last segment as its incoming one, which is what the wrap
    // is for.
    const Vec2 d0 = dir[(i + segmentCount - 1) % segmentCount], d1 = dir[i % segmentCount];
    const Vec2 n0 = LeftNormal(d0), n1 = LeftNormal(d1);
    const Vec2 sum = n0 + n1;
    const float sumLength = sum.Length();
    if (sumLength > 1e-4f) {
      const Vec2 miter = sum / sumLength;
      // Cosine of half the turn; the miter reaches 1 / cosHalf half-widths. A right angle gives
      // about 1.41 and is mitered, while turns beyond 120 degrees pass the limit of 2 and get the
      // round join.
      const float cosHalf = Dot(miter, n0);
      if (cosHalf * kMiterLimit >= 1.0f) {
        const Vec2 offset = miter * (half / cosHalf);
        inL[i] = outL[i] = p[i] + offset;
        inR[i] = outR[i] = p[i] - offset;
        continue;
      }
    }
    // Sharp corner: the segments overlap on the inside and a round fan fills the outside.
    inL[i] = p[i] + n0 * half;
    outL[i] = p[i] + n1 * half;
    inR[i] = p[i] - n0 * half;
    outR[i] = p[i] - n1 * half;
    // A positive cross product means the line bends towards its left normal, so the gap opens on
    // the right edge and the fan goes there.
    if (Cross(d0, d1) > 0) {
      PushArc(out, p[i], -n0 * half, -n1 * half, color);
    } else {
      PushArc(out, p[i], n0 * half, n1 * half, color);
    }
  }
  // Each segment is a quad from its start point's outgoing corners to its end point's incoming
  // ones, so it meets the joins at identical vertices.
  for (int s = 0; s < segmentCount; ++s) {
    const int j = (s + 1) % n;
    PushTriangle(out, outL[s], outR[s], inR[j], color);
    PushTriangle(out, outL[s], inR[j], inL[j], color);
  }
  EndShape();
}

void DrawList::StrokeCircle(Vec2 center, float radius, float width, Color color, int segments) {
  if (!(width > 0) || !(radius > 0)) return;
  segments = std::max(3, segments);
  // Radius 10 and width 4 span 8 to 12. A width of twice the radius or more brings `inner` to 0,
  // and the ring becomes a disc with one triangle per segment.
  const float inner = std::max(0.0f, radius - width * 0.5f), outer = radius + width * 0.5f;
  std::vector<DrawVertex>& out = BeginShape();
  for (int i = 0; i < segments; ++i) {
    const float a0 = 2 * kPi * static_cast<float>(i) / segments;
    const float a1 = 2 * kPi * static_cast<float>(i + 1 == segments ? 0 : i + 1) / segments;
    const Vec2 u0{std::cos(a0), std::sin(a0)}, u1{std::cos(a1), std::sin(a1)};
    const Vec2 i0 = center + u0 * inner, i1 = center + u1 * inner;
    const Vec2 o0 = center + u0 * outer, o1 = center + u1 * outer;
    PushTriangle(out, o0, o1, i1, color);
    if (inner > 0) PushTriangle(out, o0, i1, i0, color);
  }
  EndShape();
}

// The slot may still hold an earlier frame's text and style, so the caller must overwrite all of
// it. The reference lasts until `texts_` next grows.
DrawText& DrawList::NextText() {
  if (textCount_ == texts_.size()) texts_.emplace_back();
  commands_.push_back({DrawCommand::Kind::Text, 0, 0, static_cast<int>(textCount_)});
  return texts_[textCount_++];
}

void DrawList::AddText(DrawText text) {
  if (text.text.empty() || !(text.size > 0)) return;
  NextText() = std::move(text);
}

void DrawList::AddText(const DrawText& style, std::string_view text) {
  if (text.empty() || !(style.size > 0)) return;
  DrawText& slot = NextText();
  // Take the slot's old string out before the style is copied over it, then fill it and put it
  // back. Its buffer is thus reused from frame to frame.
  std::string kept = std::move(slot.text);
  slot = style;
  kept.assign(text);
  slot.text = std::move(kept);
}

void DrawList::AddImage(DrawImage image) {
  // Requires at least width * height pixels. The factors are widened before multiplying, so large
  // dimensions do not overflow int.
  if (!image.pixels || image.width <= 0 || image.height <= 0 ||
      image.pixels->size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) {
    return;
  }
  images_.push_back(std::move(image));
  commands_.push_back({DrawCommand::Kind::Image, 0, 0, static_cast<int>(images_.size() - 1)});
}

}  // namespace sluice
