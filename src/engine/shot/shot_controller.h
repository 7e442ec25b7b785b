// The shooter side of the bullet-pattern kit: fires volleys of bullets from its object while its routine
// runs, as the content configures them, and keeps every bullet it made in a pool of its own. Bullets are
// made from `bulletTemplate` (the object must carry a BulletBase) as scene roots, so they fly free of the
// shooter; `prewarm` of them are made at start so that firing never builds objects in play.
//
// Content fields: "bulletTemplate" (content path), "bulletSpeed" (units/s), "angle" (degrees, 90 = up),
// "interval" (s between volleys), "bulletsPerShot", "spreadAngle" (degrees between neighbours of a volley),
// "loop" (repeat volleys until stopped; false fires one), "muzzle" (a reference: bullets leave from that
// object, which may turn and mirror with the art), else "muzzleOffset" ([x, y] from this object), "prewarm".
#pragma once

#include <string>
#include <vector>

#include "engine/scene/game_object.h"

namespace sluice {

class BulletBase;

class ShotController : public Component {
 public:
  // Content asking for more is cut down to these, with a log line.
  static constexpr int kMaxPrewarm = 1000;
  static constexpr int kMaxBulletsPerShot = 64;

  std::string bulletTemplate;
  float bulletSpeed = 15;
  float angle = 90;
  float interval = 0.1f;
  int bulletsPerShot = 1;
  float spreadAngle = 0;
  bool loop = true;
  Ref<GameObject> muzzle;
  Vec2 muzzleOffset;
  int prewarm = 0;

  // Begins firing after `startDelay` seconds of game time (0: the first volley leaves at once).
  void StartShotRoutine(float startDelay);
  // No new bullets; those in flight keep flying.
  void StopShotRoutine();
  bool isShooting() const { return shooting_; }

  // Bullets stored in the pool now (not flying).
  size_t storedBullets() const { return stored_.size(); }
  // Every bullet this controller has made.
  size_t madeBullets() const { return made_; }

  void Start() override;
  void Update() override;
  void Deserialize(FieldReader& reader) override;

 private:
  friend class BulletBase;
  void FireVolley();
  BulletBase* TakeBullet();
  BulletBase* MakeBullet();
  void Recycle(BulletBase& bullet) { stored_.push_back(&bullet); }

  std::vector<BulletBase*> stored_;
  size_t made_ = 0;
  bool shooting_ = false;
  bool templateBroken_ = false;
  float untilNextVolley_ = 0;
};

}  // namespace sluice
