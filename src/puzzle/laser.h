// A laser: switches on for `LifeOn` seconds and off for `LifeOff`, and while on destroys the liquid in its
// beam up to the first solid collider, where the drawn beam stops.
#pragma once

#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace sluice {
class LineRenderer;
}

class Laser : public sluice::Component {
 public:
  float LifeOn = 0;
  float LifeOff = 0;
  float OffsetY = 0;
  float count = 0;
  bool IsOn = false;
  sluice::Ref<sluice::GameObject> LaserLine;
  sluice::Ref<sluice::GameObject> Laser_impact;
  std::vector<sluice::Ref<sluice::LineRenderer>> LineRender;
  float Len = 100;

  // How far the beam destroys liquid and looks for a wall, whatever its drawn length.
  static constexpr float kRayLength = 20;

  void ChangeState();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(sluice::Collider2D& other) override;
  void Deserialize(sluice::FieldReader& reader) override;

 private:
  void SetBeamEnd(sluice::Vec3 end);
  uint32_t rayMask_ = 0xFFFFFFFFu;
};
