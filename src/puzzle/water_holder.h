// A container: swallows every particle that touches it, counts its own liquid towards full and any other
// towards poisoned, and celebrates with its character once full.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "puzzle/liquid.h"

namespace sluice {
class SkeletonAnimation;
class ParticleEffect;
struct TrackEntry;
class UIText;
}  // namespace sluice

class Water_holder : public sluice::Component {
 public:
  enum class ID_Color : int32_t { Red = 0, Blue = 1, Green = 2, Purple = 3 };

  int IDWater = 1;
  float percent_config = 0;
  float poison_config = 0;
  sluice::Ref<sluice::GameObject> Parical;
  sluice::Ref<sluice::GameObject> Partical_fail;
  std::vector<sluice::Ref<sluice::GameObject>> Partical_win;
  std::vector<sluice::Ref<sluice::GameObject>> Partical_Grow;
  sluice::ParticleEffect* _Partical_Grow = nullptr;
  std::vector<sluice::Color> Color_list;
  ID_Color _Color = ID_Color::Red;
  float CurrentWaterLevel = 0;
  sluice::Ref<sluice::UIText> Percent_text;
  sluice::Ref<sluice::SkeletonAnimation> Anim;
  bool isDone = false;
  int randomIndexAnimation = 1;
  bool IsAnim = false;
  sluice::TrackEntry* Entry = nullptr;
  float Poison = 0;
  float Time_active_grow = 0;
  // Levels may tune these (content); a container's level is full at `fullLevel`, it is poisoned above
  // `poisonLimit`, and one particle of oil adds `oilPoison`, so by default a single drop of oil poisons it.
  float fullLevel = 90;
  float poisonLimit = 90;
  float oilPoison = 100;

  LiquidId liquid() const { return static_cast<LiquidId>(IDWater); }

  std::string idle() const { return "lose" + std::to_string(randomIndexAnimation); }
  std::string doneWater() const { return "win" + std::to_string(randomIndexAnimation); }
  bool _IsAnim() const { return IsAnim; }
  bool IsPoison() const { return Poison > poisonLimit; }
  bool IsWaterFill() const { return CurrentWaterLevel >= fullLevel; }
  // The level controller says when its level is being played; only then does an arrival count. A container
  // no level has told keeps swallowing particles and counts none.
  void SetLevelPlaying(bool playing) { levelPlaying_ = playing; }

  void CheckGrowing();
  void AnimGrowUP_Complete(sluice::TrackEntry* entry);

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(sluice::Collider2D& other) override;
  void Deserialize(sluice::FieldReader& reader) override;

 private:
  bool levelPlaying_ = false;
};
