// Gems the ledger has just paid fly from where they were earned (a reward caption, a gift's day, a video
// button) to a currency display, which holds them back until they land and then counts up to them; the
// first to land rings MONEY_COLLECT. Every other gem display on screen counts along with the landing one. Only a show: the value is stored before the first gem leaves, and a
// flight cut short (its screen closed, the scene left) hands the display whatever had not landed yet.
#pragma once

#include <vector>

#include "engine/base/math.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

class BaseDataUserUIShow;
class DataUserShowValue;

class GemFlight : public sluice::Component {
 public:
  static constexpr const char* kGemTemplate = "UI/Kit/IconGem";
  static constexpr float kTravelSeconds = 0.4f;
  static constexpr float kStagger = 0.07f;
  static constexpr int kMaxGems = 8;
  static constexpr int kFlightOrder = 800;  // above every layer, below the ads

  // Sends `amount` gems, already paid, from `from` to `counter` after `delay` seconds of real time. Without
  // a shown counter the coin rings at once and nothing flies.
  static void Launch(const sluice::GameObject& from, DataUserShowValue* counter, int amount, float delay = 0);
  // The shown display of gems among `displays` (a layer's currency displays), or null.
  static DataUserShowValue* GemCounterOf(const std::vector<sluice::Ref<BaseDataUserUIShow>>& displays);

  void Update() override;
  void OnDestroy() override;

 private:
  struct Gem {
    sluice::Ref<sluice::GameObject> object;
    sluice::Vec2 start, bend;
    float delay = 0;
    int share = 0;
    bool landed = false;
  };
  void LandGem(Gem& gem);

  std::vector<Gem> gems_;
  sluice::Ref<DataUserShowValue> counter_;  // where the gems land
  // Every gem display shown when the flight left, the landing one among them: one under the screen (the
  // lobby's under the gift) counts with it instead of showing the new value early.
  std::vector<sluice::Ref<DataUserShowValue>> holding_;
  float time_ = 0;
  bool rang_ = false;
};
