// Vector art from content: filled shapes with outlines and gradients, lines, and the plain sprite colour.
#pragma once

#include <vector>

#include "engine/base/draw_list.h"
#include "engine/scene/game_object.h"

namespace sluice {

enum class ShapeKind { Polygon, Circle, Rect, RoundedRect, Capsule };

class ShapeRenderer : public Component {
 public:
  ShapeKind shape = ShapeKind::Rect;
  std::vector<Vec2> points;  // Polygon: the outline in local units
  Vec2 size{1, 1};           // Rect, RoundedRect, Capsule
  float radius = 0.5f;       // Circle; the corner radius of RoundedRect
  Vec2 offset;
  Color color{1, 1, 1, 1};
  bool gradient = false;     // vertical gradient from `color` at the top to `colorBottom`
  Color colorBottom{1, 1, 1, 1};
  Color outlineColor{0, 0, 0, 0};
  float outlineWidth = 0;    // world units
  int sortingOrder = 0;
  bool visible = true;

  bool IsRenderer() const override { return visible; }
  int SortingOrder() const override { return sortingOrder; }
  void Draw(DrawContext& context) override;
  void Deserialize(FieldReader& reader) override;
  // Room to draw an outline of up to `count` points (a shape that play will reshape), so that it allocates
  // nothing when it does.
  void ReserveOutline(size_t count);
  // The outline in local units, whatever the kind.
  std::vector<Vec2> Outline() const;
  void Outline(std::vector<Vec2>& out) const;  // the same into `out` (replaced), reusing its storage

 private:
  // The last frame's triangles and what they were made from.
  struct Tessellation {
    bool valid = false;
    std::vector<Vec2> screen;
    Color color, colorBottom, outlineColor;
    bool gradient = false;
    float lineWidth = 0;
    std::vector<DrawVertex> vertices;
  };
  Tessellation tessellation_;
};

// The colour a particle or simple object carries; drawn like a ShapeRenderer when visible.
class SpriteRenderer : public ShapeRenderer {};

class LineRenderer : public Component {
 public:
  std::vector<Vec3> positions;  // world points
  float width = 0.1f;
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 1};
  bool glow = false;  // a wide soft halo under the line (beams)
  int sortingOrder = 0;

  void SetPosition(int index, Vec3 p);
  bool IsRenderer() const override { return true; }
  int SortingOrder() const override { return sortingOrder; }
  void Draw(DrawContext& context) override;
  void Deserialize(FieldReader& reader) override;
  // Room to draw an outline of up to `count` points (a shape that play will reshape), so that it allocates
  // nothing when it does.
  void ReserveOutline(size_t count);
};

}  // namespace sluice
