// A currency display as text: the value in compact form ("123.5k") on the label of its own object. Gems on
// their way to it (ui/gem_flight.h) are held back from the value shown until they land; then it counts up.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/math.h"
#include "engine/scene/ref.h"
#include "ui/base_data_user_ui_show.h"

namespace sluice {
class UIText;
}

class DataUserShowValue : public BaseDataUserUIShow {
 public:
  sluice::UIText* txtShowValue = nullptr;  // looked up in Init
  sluice::Ref<sluice::GameObject> flyTarget;  // where flying gems land (the counter's icon); the label without one
  // How long a count-up takes, however much it adds.
  static constexpr float kCountSeconds = 0.4f;

  void Init() override;
  void ShowData(USER_DATA_SIMPLE type) override;

  // `amount` of the stored value is on its way here: shown only once it lands.
  void Hold(int amount);
  // Part of what was held has arrived: the value counts up to it.
  void Land(int amount);

  // The profile's value, the value drawn now, and how much is still on its way.
  int64_t stored() const;
  int64_t shown() const { return static_cast<int64_t>(shown_); }
  int held() const { return held_; }
  // The logical-screen point flying gems aim at.
  sluice::Vec2 LandingPoint() const;

  void Update() override;
  void OnDisable() override;
  void Deserialize(sluice::FieldReader& reader) override;

 private:
  void Refresh();
  void Draw();

  int held_ = 0;
  double shown_ = 0;
  int64_t target_ = 0;
  double rate_ = 0;        // per second while counting up
  bool counting_ = false;  // a landing started a count that has not reached the target yet
  bool showing_ = false;   // shown_ holds a value drawn on the label
};
