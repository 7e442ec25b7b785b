// A puff of steam: rises from where water met a fire, drifts, swells and fades, then removes itself. It is only
// seen: it has no body and touches nothing.
#pragma once

#include "engine/scene/game_object.h"

namespace sluice {
class ShapeRenderer;
}

class SteamPuff : public sluice::Component {
 public:
  float rise = 1.6f;   // world units per second
  float drift = 0.35f; // sideways sway, world units
  float life = 1.3f;   // seconds until it has faded away
  float grow = 2.2f;   // its size at the end, as a multiple of its size at the start

  // Rises afresh from `at` (a puff is reused once it has faded: it switches itself off then).
  void Restart(sluice::Vec3 at);
  void Start() override;
  void Update() override;
  void Deserialize(sluice::FieldReader& reader) override;
  float age() const { return age_; }

 private:
  sluice::ShapeRenderer* shape_ = nullptr;
  float age_ = 0, startAlpha_ = 1, phase_ = 0, baseX_ = 0;
  bool started_ = false;
};
