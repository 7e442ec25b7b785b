// A fan: blows every liquid particle in its air stream along its own x axis. The stream is the box
// `reach` long and `width` wide in front of the fan; a particle in it gains `strength` units/s² of speed
// toward the stream's end, less the farther it is from the fan (half at the far end).
#pragma once

#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

class Fan : public sluice::Component {
 public:
  float strength = 140;
  float reach = 4.8f;
  float width = 2.4f;
  float maxSpeed = 12;  // a blown particle is not pushed past this speed along the stream

  void FixedUpdate() override;
  void OnTriggerEnter2D(sluice::Collider2D& other) override;
  void Deserialize(sluice::FieldReader& reader) override;

 private:
  // Where a point lies along the stream (0 at the fan, 1 at its end), or below 0 when outside it.
  float Along(sluice::Vec2 p) const;

  std::vector<sluice::Ref<sluice::GameObject>> blown_;
  float quietFor_ = 1;  // seconds since the stream last caught liquid, for its sound
};
