// Liquids that react where their particles meet: lava hardens the water it touches into stone, and two
// colours that mix make a third, which spreads through both.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "puzzle/liquid.h"

class WaterManager;

// What lava makes of a particle of `other`: true when the pair turns to stone (lava meets any water; oil and
// lava itself stay as they are).
bool HardensWithLava(LiquidId other);
// The liquid a particle of `touched` becomes when it meets one of `toucher`, under a mix of `first` and
// `second` into `product`: the two inputs make the product, and the product takes either input it touches.
// LiquidId::none when the meeting changes nothing.
LiquidId MixedLiquid(LiquidId touched, LiquidId toucher, LiquidId first, LiquidId second, LiquidId product);

// On lava particles: a water particle it touches and the lava particle itself leave play, and a piece of
// stone (a solid the liquid and bodies meet) takes their place.
class Lava_harden : public sluice::Component {
 public:
  std::string stone = "Prefabs/Stone";  // the template of one piece

  bool WantsParticleContacts() const override { return true; }
  void OnCollisionEnter2D(const sluice::Collision2D& collision) override;
  void Deserialize(sluice::FieldReader& reader) override;
};

class Liquid_mix;

// On every particle a mix watches: hands its meetings with other particles to the mix.
class Liquid_mixing : public sluice::Component {
 public:
  sluice::Ref<Liquid_mix> mix;

  bool WantsParticleContacts() const override { return true; }
  void OnCollisionEnter2D(const sluice::Collision2D& collision) override;
};

// On the source of a mixed liquid: the level's particles of `first` and `second` that meet make its liquid,
// which then takes either of them it touches, a layer of neighbours each physics step (through a resting pool
// too, where no new contact begins). The source starts empty and owns every particle it made.
class Liquid_mix : public sluice::Component {
 public:
  LiquidId first = LiquidId::red;
  LiquidId second = LiquidId::blue;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void Deserialize(sluice::FieldReader& reader) override;

  void Meet(sluice::GameObject& a, sluice::GameObject& b);
  LiquidId product() const;
  int mixedCount() const { return mixed_; }

 private:
  void Watch();
  void Spread();
  void Turn(sluice::GameObject& particle);

  WaterManager* source_ = nullptr;
  struct Watched {
    sluice::Ref<WaterManager> source;
    size_t seen = 0;
  };
  std::vector<Watched> watched_;
  // Particles turned since the last step, whose neighbours turn next; and the list being worked through.
  std::vector<sluice::Ref<sluice::GameObject>> frontier_, spreading_;
  int mixed_ = 0;
  float lastSound_ = -1;
};
