// A spawn tube: the tap of a liquid source. While the player holds it, it pours one drop per frame out of
// its local −x end; a limited tube holds its source's end test back until its supply runs out.
#pragma once

#include <string>

#include "engine/scene/ref.h"
#include "puzzle/pull_trigger_base.h"

namespace sluice {
class UIImage;
}
class WaterManager;

class Spaw_tube : public Pull_trigger_base {
 public:
  bool isClick = false;
  int MaxWater = -1;  // -1: unlimited
  int currentWater = 0;
  sluice::Ref<sluice::UIImage> WaterLevel;
  float Force = 100;
  std::string Water_Drop_model;
  // Drops built before play so that pouring makes none: a limited tube's whole supply, else this many (an
  // endless tube held longer than they last builds the rest as it pours). -1: kEndlessPrewarm.
  int prewarmDrops = -1;
  static constexpr int kEndlessPrewarm = 300;  // five seconds of pouring at one drop a frame
  sluice::Ref<WaterManager> Water_holder;

  void OnClick() override;
  const char* KindName() const override { return "tube"; }
  void UpdateWaterBar();

  void Start() override;
  void Update() override;
  void Deserialize(sluice::FieldReader& reader) override;

 private:
  bool limited() const { return MaxWater >= 0; }
  void PlaceBar();
  void Pour();
};
