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
  // Particles counted in: of the container's own colour, and of any other liquid.
  int ownArrivals = 0;
  int otherArrivals = 0;
  float Time_active_grow = 0;
  // Levels may tune these (content); a container's level is full at `fullLevel`, it is poisoned above
  // `poisonLimit`, and one particle of oil adds `oilPoison`, so by default a single drop of oil poisons it.
  float fullLevel = 90;
  float poisonLimit = 90;
  float oilPoison = 100;
  // A measuring cup (`mark` above 0) wants its fill within `markTolerance` of the mark: below the band it is
  // not yet full, above it the cup is spoiled, and it is done once no liquid has arrived for `markSettle` s.
  float mark = 0;
  float markTolerance = 8;
  float markSettle = 1;

  LiquidId liquid() const { return static_cast<LiquidId>(IDWater); }

  std::string idle() const { return "lose" + std::to_string(randomIndexAnimation); }
  std::string doneWater() const { return "win" + std::to_string(randomIndexAnimation); }
  bool _IsAnim() const { return IsAnim; }
  bool measuring() const { return mark > 0; }
  bool IsOverMark() const { return measuring() && CurrentWaterLevel > mark + markTolerance; }
  bool IsPoison() const { return Poison > poisonLimit || IsOverMark(); }
  bool IsWaterFill() const {
    return measuring() ? CurrentWaterLevel >= mark - markTolerance && !IsOverMark() : CurrentWaterLevel >= fullLevel;
  }
  // Full and done taking liquid: an ordinary cup as soon as it is full, a measuring one once its fill has rested.
  bool IsSettled() const { return IsWaterFill() && (!measuring() || quiet_ >= markSettle); }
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
  float quiet_ = 0;  // seconds since the last counted arrival
};
