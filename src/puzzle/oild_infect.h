// Oil: every liquid particle this object touches turns into oil and spreads it further.
#pragma once

#include "engine/scene/game_object.h"

class Oild_infect : public sluice::Component {
 public:
  bool WantsParticleContacts() const override { return true; }
  void OnCollisionEnter2D(const sluice::Collision2D& collision) override;
};
