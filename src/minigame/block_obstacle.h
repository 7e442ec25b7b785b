// A block of a level that stops the character's bullets (balls fly through it), standing still or sliding
// to and fro. Made before play from the level's obstacle list; bullets ask the controller whether they hit one.
#pragma once

#include "engine/render/shape_renderer.h"
#include "minigame/mini_game_resource.h"

class BlockObstacle : public sluice::Component {
 public:
  ObstacleData data;
  sluice::Ref<sluice::ShapeRenderer> body;

  // Takes its place and size from the level.
  void Place(const ObstacleData& obstacle);
  // Whether a point lies on the block where it stands now.
  bool Contains(sluice::Vec2 point) const;
  // The x of the block's centre `elapsed` seconds after it was placed: a triangle wave over its range.
  static float SlideX(const ObstacleData& obstacle, float elapsed);

  void Update() override;
  void Deserialize(sluice::FieldReader& reader) override;

 private:
  float elapsed_ = 0;
};
