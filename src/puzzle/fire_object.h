// A fire: eats every liquid particle that reaches it and goes out after `numberWater_config` of them.
#pragma once

#include <string>

#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

class Fire_object : public sluice::Component {
 public:
  int numberWater_config = 1;
  int numberWaterCount = 0;
  // The steam shown while the fire takes liquid: the copy made from the content template at start.
  sluice::Ref<sluice::GameObject> Partical;
  // Water (not oil, not lava) that the fire takes rises from it as a puff of this template (content; none
  // when empty).
  std::string steamPuff;

  void Start() override;
  void OnTriggerEnter2D(sluice::Collider2D& other) override;
  void Deserialize(sluice::FieldReader& reader) override;

 private:
  std::string particalTemplate_;
  float lastSteamSound_ = -1;
};
