// A frame's drawing as plain data: coloured triangles, text and pixel images in logical screen
// pixels (origin top-left, y down). The game fills it; a back end (SDL) draws it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"

namespace sluice {

struct DrawVertex {
  Vec2 position;
  Color color;
};

enum class TextAlign { Left, Center, Right };

struct DrawText {
  std::string text;
  Vec2 position;       // anchor point; vertical centre of the block of lines
  float size = 48;     // pixel height of the font
  Color color;
  TextAlign align = TextAlign::Center;  // of the block at the anchor, and of its lines within it
  bool bold = false;
  float maxWidth = 0;  // wraps between words past this width; 0 breaks lines only at "\n"
  float outlineWidth = 0;
  Color outlineColor{0, 0, 0, 1};
};

// An RGBA8 image (straight alpha, row-major, tightly packed) drawn stretched into `destination`.
struct DrawImage {
  std::shared_ptr<const std::vector<uint32_t>> pixels;  // 0xAABBGGRR per pixel (little-endian RGBA bytes)
  int width = 0, height = 0;
  Rect destination;
  bool smooth = true;  // linear filtering when stretched
};

// A colour as one DrawImage pixel (0xAABBGGRR, straight alpha), each channel clamped and rounded.
inline uint32_t PackRGBA8(Color c) {
  auto byte = [](float v) { return static_cast<uint32_t>((v < 0 ? 0 : v > 1 ? 1 : v) * 255.0f + 0.5f); };
  return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | byte(c.a) << 24;
}

struct DrawCommand {
  enum class Kind { Triangles, Text, Image };
  Kind kind = Kind::Triangles;
  int firstVertex = 0;  // Triangles: range in DrawList::Vertices(), three per triangle
  int vertexCount = 0;
  int index = 0;        // Text / Image: index into Texts() / Images()
};

// Ear-clipping triangulation of a simple polygon of either winding: index triples into `points`.
// Duplicate and collinear points are tolerated; a degenerate polygon yields no triangles.
std::vector<int> TriangulatePolygon(std::span<const Vec2> points);
// The same into `triangles` (replaced), reusing its storage.
void TriangulatePolygonInto(std::span<const Vec2> points, std::vector<int>& triangles);

// Clear keeps every buffer's storage, and shapes are built in scratch buffers the list keeps, so a frame
// like the last one fills the list without touching the heap.
class DrawList {
 public:
  DrawList();  // with room for a busy frame
  void Clear();

  // Raw triangles, three vertices each. Consecutive triangle calls merge into one command.
  void AddTriangles(std::span<const DrawVertex> vertices);

  // Any simple polygon (convex or concave, either winding), filled by ear clipping.
  void FillPolygon(std::span<const Vec2> points, Color color);
  // Same, with a vertical gradient from `top` colour to `bottom` colour across the polygon's extent.
  void FillPolygonGradient(std::span<const Vec2> points, Color top, Color bottom);
  void FillCircle(Vec2 center, float radius, Color color, int segments = 32);
  void FillRect(Rect rect, Color color);
  void FillRoundedRect(Rect rect, float radius, Color color);
  // A line of `width` pixels through the points; `closed` joins the last point to the first.
  void StrokePolyline(std::span<const Vec2> points, float width, Color color, bool closed = false);
  void StrokeCircle(Vec2 center, float radius, float width, Color color, int segments = 32);
  void AddText(DrawText text);
  // The same with `style`'s text replaced by `text`, copied into storage the list keeps from frame to frame.
  void AddText(const DrawText& style, std::string_view text);
  void AddImage(DrawImage image);

  const std::vector<DrawCommand>& Commands() const { return commands_; }
  const std::vector<DrawVertex>& Vertices() const { return vertices_; }
  std::span<const DrawText> Texts() const { return {texts_.data(), textCount_}; }
  const std::vector<DrawImage>& Images() const { return images_; }

 private:
  std::vector<DrawCommand> commands_;
  std::vector<DrawVertex> vertices_;
  std::vector<DrawText> texts_;  // the first textCount_ are this frame's; the rest keep their text's storage
  size_t textCount_ = 0;
  DrawText& NextText();
  std::vector<DrawImage> images_;
  // Shapes tessellate straight onto the end of the vertex list, in whole triangles; EndShape files them.
  std::vector<DrawVertex>& BeginShape();
  void EndShape();
  size_t shapeStart_ = 0;
  std::vector<int> scratchIndices_;
  std::vector<Vec2> scratchPoints_, scratchDirections_;
  std::vector<Vec2> scratchEdges_[4];
};

}  // namespace sluice
