/*
 * Drives the mini-game character's skeleton: SetAnimation plays the clip for a new state, while
 * StopShoot, SetFacing and SetSkin each adjust one aspect. Shooting uses track 1 and the other
 * states track 0, so a shot can play over a run. When the skeleton reference does not resolve,
 * these calls leave the character untouched.
 */
#include "minigame/animation_handle.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/scene/field_reader.h"

const char* ToString(AnimState state) {
  switch (state) {
    case AnimState::IDLE: return "IDLE";
    case AnimState::RUN: return "RUN";
    case AnimState::SHOT: return "SHOT";
    case AnimState::DIE: return "DIE";
    case AnimState::WIN: return "WIN";
  }
  return "?";
}

const char* AnimationHandle::lose() const {
  // The upper bound is exclusive, so this draws 1 or 2: 2 gives "lose1" and 1 gives "lose3".
  return sluice::Random::Effects().Range(1, 3) == 2 ? "lose1" : "lose3";
}

const char* AnimationHandle::win() const {
  static const char* const names[] = {"win1", "win2", "win3"};
  return names[sluice::Random::Effects().Range(0, 3)];
}

void AnimationHandle::SetAnimation(AnimState newState) {
  // Asking for the current state again, even every frame, does not restart its clip.
  if (newState == state) return;
  state = newState;
  sluice::SkeletonAnimation* skeleton = skeletonAnimation.Get();
  sluice::AnimationState* tracks = skeleton ? skeleton->state() : nullptr;
  if (!tracks) return;
  switch (newState) {
    case AnimState::IDLE: tracks->SetAnimation(0, animIdle, true); break;
    case AnimState::RUN:
      if (auto* entry = tracks->SetAnimation(0, animRun, true)) entry->timeScale = 3;
      break;
    case AnimState::SHOT:
      if (auto* entry = tracks->SetAnimation(1, animShot, true)) entry->timeScale = 3;
      break;
    // An empty `animDie` falls back to a random losing clip; it plays once, where the other states
    // loop.
    case AnimState::DIE: tracks->SetAnimation(0, animDie.empty() ? lose() : animDie.c_str(), false); break;
    case AnimState::WIN: tracks->SetAnimation(0, animWin.empty() ? win() : animWin.c_str(), true); break;
  }
}

void AnimationHandle::StopShoot() {
  if (sluice::SkeletonAnimation* skeleton = skeletonAnimation.Get())
    if (auto* tracks = skeleton->state()) tracks->ClearTrack(1);
}

void AnimationHandle::SetFacing(bool isFacingRight) {
  sluice::SkeletonAnimation* skeleton = skeletonAnimation.Get();
  if (!skeleton) return;
  float& x = skeleton->transform().localScale.x;
  // Positive scale shows the character facing left. Taking the absolute value first keeps repeated
  // calls stable: 0.5 facing right becomes -0.5, and stays -0.5 the next time.
  x = std::fabs(x) * (isFacingRight ? -1.0f : 1.0f);
}

void AnimationHandle::SetSkin(int currentIndex) {
  sluice::SkeletonAnimation* skeleton = skeletonAnimation.Get();
  if (!skeleton) return;
  skeleton->initialSkinName = "s" + std::to_string(currentIndex);
  // The skeleton is initialized anew to take on the skin name; index 3 asks for "s3".
  skeleton->Initialize(true);
  if (skeleton->skeleton() && skeleton->skeleton()->SkinName() != skeleton->initialSkinName)
    sluice::LogWarning("mini-game: the character has no skin '" + skeleton->initialSkinName + "'; it wears the default");
}

void AnimationHandle::Deserialize(sluice::FieldReader& r) {
  r.Field("skeletonAnimation", skeletonAnimation);
  r.Field("animIdle", animIdle);
  r.Field("animRun", animRun);
  r.Field("animShot", animShot);
  r.Field("animDie", animDie);
  r.Field("animWin", animWin);
}
