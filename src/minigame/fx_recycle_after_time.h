// A short effect of the mini-game (a bullet hit, a ball's burst) that plays, optionally follows a target,
// and puts itself back into its pool when its time is up.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/game_object.h"

namespace sluice {
class ParticleEffect;
class SkeletonAnimation;
}  // namespace sluice

enum class FX_MINI_CONFIG : int32_t {
  fx_hit = 0,
  fx_enemy_1_die = 1,
  fx_enemy_2_die = 2,
  fx_enemy_3_die = 3,
  fx_enemy_4_die = 4,
  fx_enemy_5_die = 5,
  fx_enemy_6_die = 6,
  fx_enemy_1_die_small = 7,
  fx_enemy_2_die_small = 8,
  fx_enemy_3_die_small = 9,
  fx_enemy_4_die_small = 10,
  fx_enemy_5_die_small = 11,
  fx_enemy_6_die_small = 12,
};
inline constexpr int kFxMiniConfigCount = 13;
const char* ToString(FX_MINI_CONFIG config);

class FxRecycleAfterTime : public sluice::Component {
 public:
  int32_t indexConfig = 0;
  float duration = 0;
  float counter = 0;
  bool IsDoneParticle = false;
  sluice::ParticleEffect* prtSystem = nullptr;
  sluice::SkeletonAnimation* skeletonAnimation = nullptr;
  std::string strAnim;
  sluice::Ref<sluice::GameObject> followTransf;
  sluice::Vec2 offsetVector;

  void Init(int index);
  // Plays and shows the effect; with a target it moves along with it. Null stays in place.
  void PlayFX(sluice::GameObject* follow);
  void Recycle();

  void OnEnable() override { counter = duration; }
  void FixedUpdate() override;
  void Deserialize(sluice::FieldReader& reader) override;
};
