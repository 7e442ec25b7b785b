// A child canvas (or particle effect) of a layer, drawn at a fixed offset above its layer's sort order.
#pragma once

#include "engine/scene/game_object.h"

class UIChildCanvas : public sluice::Component {
 public:
  int addOrder = 0;
  // Sets this element's canvas (or else particle effect) order to parentOrder + addOrder.
  void ResetOrder(int parentOrder);
  void Deserialize(sluice::FieldReader& reader) override;
};
