/*
 * Places a block from its level data and, when it has both a range and a speed, moves it each
 * frame to the x that SlideX computes from the time since placement.
 */
#include "minigame/block_obstacle.h"

#include <cmath>

#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"

void BlockObstacle::Place(const ObstacleData& obstacle) {
  data = obstacle;
  elapsed_ = 0;
  transform().SetPosition({obstacle.x, obstacle.y, 0});
  if (sluice::ShapeRenderer* shape = body.Get()) shape->size = {obstacle.width, obstacle.height};
}

float BlockObstacle::SlideX(const ObstacleData& o, float elapsed) {
  if (o.range <= 0 || o.speed <= 0) return o.x;
  // Out to +range, back through the middle to -range and home: four ranges a round.
  const float period = 4 * o.range / o.speed;
  const float t = std::fmod(elapsed, period) / period;
  // With range 2 and speed 1 a round takes 8 seconds: the offset is 1 after 1 second, 2 after 2, 0
  // after 4 and -2 after 6.
  const float wave = t < 0.25f ? 4 * t : t < 0.75f ? 2 - 4 * t : 4 * t - 4;
  return o.x + o.range * wave;
}

bool BlockObstacle::Contains(sluice::Vec2 point) const {
  const sluice::Vec3 p = transform().position();
  return std::fabs(point.x - p.x) <= data.width * 0.5f && std::fabs(point.y - p.y) <= data.height * 0.5f;
}

void BlockObstacle::Update() {
  if (data.range <= 0 || data.speed <= 0) return;
  elapsed_ += engine().time.deltaTime;
  transform().SetPosition({SlideX(data, elapsed_), data.y, 0});
}

void BlockObstacle::Deserialize(sluice::FieldReader& r) { r.Field("body", body); }
