// Drives the shooter's skeleton by state: idle or run on track 0, firing on track 1 over either, and the
// death and victory animations; also its skin and its facing (the art faces left).
#pragma once

#include <cstdint>
#include <string>

#include "engine/anim/skeleton_animation.h"

enum class AnimState : int32_t { IDLE = 0, RUN = 1, SHOT = 2, DIE = 3, WIN = 4 };
const char* ToString(AnimState state);

class AnimationHandle : public sluice::Component {
 public:
  sluice::Ref<sluice::SkeletonAnimation> skeletonAnimation;
  std::string animIdle = "idle";
  std::string animRun = "run";
  std::string animShot = "shot";
  // The death and victory animations; left empty, one of `lose` or `win` is drawn at each use.
  std::string animDie;
  std::string animWin;
  AnimState state = AnimState::IDLE;

  void SetAnimation(AnimState newState);
  void SetSkin(int currentIndex);
  void StopShoot();
  void SetFacing(bool isFacingRight);
  // "lose1" or "lose3", "win1" to "win3", drawn at random at each call.
  const char* lose() const;
  const char* win() const;

  void Deserialize(sluice::FieldReader& reader) override;
};
