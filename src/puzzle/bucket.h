// A bucket hung from a pulley. The pulley holds it up with `holdForce`; the bucket weighs its own mass and
// every liquid particle inside it, and once that outweighs the hold it sinks along its own down axis, up to
// `travel` below where it hangs (lighter again, it rises). Its walls carry the liquid (a kinematic body, so
// the bucket pushes the liquid and the liquid's weight moves the bucket). The rope lifts `gate` as far as the
// bucket sinks (times `gateRatio`), so a full bucket opens it. It leaks `leak` particles a second through a
// hole in its floor, so its liquid is used up in the end and the gate closes again.
#pragma once

#include <vector>

#include "engine/base/math.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

class Bucket : public sluice::Component {
 public:
  float holdForce = 10;   // what the pulley holds up, against the weight of bucket and liquid
  float travel = 1.5f;    // world units it can sink
  float sinkSpeed = 1.5f; // world units a second, while it outweighs the hold
  float riseSpeed = 1;    // world units a second, while lighter than the hold
  float leak = 0;         // particles a second
  sluice::Vec2 insideMin{-0.65f, 0.1f};  // the inside, in the bucket's own units: what lies here weighs in it
  sluice::Vec2 insideMax{0.65f, 1.25f};
  sluice::Ref<sluice::GameObject> gate;
  float gateRatio = 1;
  sluice::Ref<sluice::GameObject> rope;      // a LineRenderer from the pulley to the bucket, when given
  sluice::Vec2 pulley;                       // the rope's top, relative to where the bucket hangs
  sluice::Vec2 hook{0, 1.25f};               // where the rope holds the bucket, on the bucket
  sluice::Ref<sluice::GameObject> gateRope;  // a LineRenderer from the pulley to the gate, when given
  sluice::Vec2 gateHook;                     // where that rope holds the gate, on the gate

  // How far it has sunk, 0 (hanging) to 1 (all the way down).
  float Sunk() const { return travel > 0 ? depth_ / travel : 0; }

  void Start() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnTriggerEnter2D(sluice::Collider2D& other) override;
  void Deserialize(sluice::FieldReader& reader) override;

 private:
  bool Inside(const sluice::GameObject& particle) const;

  bool ready_ = false;
  sluice::Vec2 rest_;
  sluice::Vec2 axis_{0, -1};
  sluice::Vec3 gateRest_;
  float depth_ = 0;
  bool opened_ = false;
  std::vector<sluice::Ref<sluice::GameObject>> held_;  // particles inside, oldest first
  float leaked_ = 0;                                   // particles owed to the leak
};
